# SPDX-FileCopyrightText: 2026 The Transportni problem developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Problem files for the tests of the reports."""


def problem_file(costs, capacities, demands):
    """A problem file: 122 lines ended by CR LF, "0" where nothing is given."""
    lines = ["0"] * 122
    lines[0], lines[1] = str(len(demands)), str(len(capacities))
    for i, row in enumerate(costs):
        for j, cost in enumerate(row):
            lines[2 + 11 * i + j] = str(cost)
        lines[12 + 11 * i] = str(capacities[i])
    for j, demand in enumerate(demands):
        lines[112 + j] = str(demand)
    return "".join(line + "\r\n" for line in lines).encode()
