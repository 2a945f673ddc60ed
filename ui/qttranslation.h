// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Qt's own texts (the buttons of message boxes, the file dialogs) in the
// window's language, whatever the locale of the system.

class QCoreApplication;
class QTranslator;

// Loads Qt's Croatian translation (qtbase_hr.qm from Qt's translations
// folder) and installs it in application, which owns it. Returns the
// installed translator, or nullptr when the file cannot be loaded; then Qt's
// texts stay in English.
QTranslator* installQtTranslation(QCoreApplication& application);
