#include "solver/repeatedpasses.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int64_t Most = std::numeric_limits<int32_t>::max();
constexpr int64_t Unbounded = std::numeric_limits<int64_t>::max();
constexpr int LastSeenSize = 4 * TRepeatedPasses::HistorySize;

struct TCellIndex {
  int Row;
  int Col;
};

}  // namespace

// One recorded pass: the plan before it and the move it applied.
struct TRepeatedPasses::TPass {
  TIndexSet Occupied[MaxSize + 1];
  int32_t Amount[MaxSize + 1][MaxSize + 1];
  TMoveKind Kind;
  TCorner Corners[8];
  int CornerCount;
  int64_t Value;
  int32_t Theta;
};

namespace {

uint64_t occupiedHash(const TPlanIndex& plan, int rowCount)
{
  uint64_t hash = 0;
  for (int i = 1; i <= rowCount; ++i)
    hash = (hash ^ plan.OccupiedInRow[i]) * 0x9E3779B97F4A7C15u;
  return hash >> 32;
}

// Lowers bound to the most periods n for which a + n * drift stays at least
// floor, where a >= floor already holds.
void keepAtLeast(int64_t& bound, int64_t a, int64_t drift, int64_t floor)
{
  if (drift < 0)
    bound = std::min(bound, (a - floor) / -drift);
}

}  // namespace

TRepeatedPasses::TRepeatedPasses(const TModel& model) : RowCount(model.RowCount), ColCount(model.ColCount) {}

TRepeatedPasses::~TRepeatedPasses() = default;

TRepeatedRun TRepeatedPasses::beforePass(TModel& model, const TPlanIndex& plan, int64_t pass, bool wantMoves)
{
  KnownPass = 0;
  if (pass < FirstRecordedPass)
    return {};
  const int shortest = periodBefore(plan, pass);
  if (shortest > 0 && pass >= NextTry) {
    // The amounts may repeat only after several rounds of the occupied cells
    // (two cells that take turns at deciding the amount shifted, for one).
    const int64_t longest = std::min<int64_t>(MostRounds * shortest, pass - FirstPass);
    for (int period = shortest; period <= longest && sameOccupied(plan, pass - period); period += shortest)
      if (const int64_t periods = exactPeriods(model, pass, period); periods >= 2)
        return skipPeriods(model, plan, pass, period, periods, wantMoves);
    // The same rounds are tried again one round later, not at every pass.
    NextTry = pass + shortest;
  }
  if (shortest > 0)
    KnownPass = pass - shortest;
  record(model, plan, pass);
  return {};
}

bool TRepeatedPasses::knownMove(TMoveKind& kind, TCorner* corners, int& cornerCount, int64_t& value) const
{
  if (KnownPass == 0)
    return false;
  const TPass& known = History[KnownPass % HistorySize];
  kind = known.Kind;
  std::copy(known.Corners, known.Corners + known.CornerCount, corners);
  cornerCount = known.CornerCount;
  value = known.Value;
  return true;
}

TRepeatedRun TRepeatedPasses::skipPeriods(TModel& model, const TPlanIndex& plan, int64_t pass, int period,
                                          int64_t periods, bool wantMoves)
{
  TRepeatedRun run;
  run.FirstPass = pass;
  run.Repetitions = periods;
  run.LastPass = pass + periods * period - 1;
  if (wantMoves)
    run.Moves = periodMoves(model, pass, period);
  applyPeriods(model, pass, period, periods);
  if (wantMoves)
    run.CostAfter = PlanCost(model);
  // The plan after the run has the occupied cells it had before it.
  FirstPass = 0;
  record(model, plan, run.LastPass + 1);
  return run;
}

void TRepeatedPasses::afterMove(TMoveKind kind, const TCorner* corners, int cornerCount, int64_t value,
                                int32_t theta)
{
  if (FirstPass == 0)
    return;
  TPass& entry = History[LastPass % HistorySize];
  entry.Kind = kind;
  std::copy(corners, corners + cornerCount, entry.Corners);
  entry.CornerCount = cornerCount;
  entry.Value = value;
  entry.Theta = theta;
}

// The shortest period p: the occupied cells before pass are those before
// pass - p, and the history holds every pass between; 0 when there is none.
int TRepeatedPasses::periodBefore(const TPlanIndex& plan, int64_t pass) const
{
  if (FirstPass == 0 || LastPass != pass - 1)
    return 0;
  const int64_t seen = LastSeen[occupiedHash(plan, RowCount) % LastSeenSize];
  if (seen < FirstPass || seen >= pass || !sameOccupied(plan, seen))
    return 0;
  return static_cast<int>(pass - seen);
}

bool TRepeatedPasses::sameOccupied(const TPlanIndex& plan, int64_t pass) const
{
  const TPass& earlier = History[pass % HistorySize];
  for (int i = 1; i <= RowCount; ++i)
    if (earlier.Occupied[i] != plan.OccupiedInRow[i])
      return false;
  return true;
}

// How many whole periods from pass on repeat the recorded period before it
// exactly. Period n >= 1 meets the amounts of the recorded one moved by n
// times the drift of one period; every condition below is linear in n.
int64_t TRepeatedPasses::exactPeriods(const TModel& model, int64_t pass, int period) const
{
  const int64_t start = pass - period;
  const TPass& first = History[start % HistorySize];
  int64_t drift[MaxSize + 1][MaxSize + 1]{};
  TCellIndex drifting[MaxSize * MaxSize];
  int driftCount = 0;
  for (int i = 1; i <= RowCount; ++i)
    for (int j = 1; j <= ColCount; ++j) {
      drift[i][j] = int64_t{model.Cells[i][j].Amount} - first.Amount[i][j];
      if (drift[i][j] != 0)
        drifting[driftCount++] = {i, j};
    }
  int64_t bound = Unbounded;
  // The minus corners that ran empty still hold theta exactly, the others
  // more; the plus corners can still take theta. Checked first, since a cell
  // that takes turns at deciding theta fails here at once.
  for (int64_t k = start; k < pass; ++k) {
    const TPass& before = History[k % HistorySize];
    for (int t = 1; t < before.CornerCount; ++t) {
      const auto [i, j] = before.Corners[t];
      const int64_t a = before.Amount[i][j];
      if (t % 2 == 1) {
        if (a == before.Theta && drift[i][j] != 0)
          return 0;
        if (a > before.Theta)
          keepAtLeast(bound, a, drift[i][j], before.Theta + 1);
      } else {
        keepAtLeast(bound, Most - a, -drift[i][j], before.Theta);
      }
    }
  }
  // Every drifting cell stays occupied, and within the 32-bit range.
  for (int64_t k = start; k < pass && bound > 0; ++k) {
    const TPass& before = History[k % HistorySize];
    for (int d = 0; d < driftCount; ++d) {
      const auto [i, j] = drifting[d];
      const int64_t a = before.Amount[i][j];
      if (a <= 0)
        return 0;
      keepAtLeast(bound, a, drift[i][j], 1);
      keepAtLeast(bound, Most - a, -drift[i][j], 0);
    }
  }
  return bound;
}

void TRepeatedPasses::applyPeriods(TModel& model, int64_t pass, int period, int64_t periods) const
{
  const TPass& first = History[(pass - period) % HistorySize];
  for (int i = 1; i <= RowCount; ++i)
    for (int j = 1; j <= ColCount; ++j) {
      TCell& cell = model.Cells[i][j];
      cell.Amount = static_cast<int32_t>(cell.Amount + periods * (int64_t{cell.Amount} - first.Amount[i][j]));
    }
}

// The moves of the first period of a run that starts at pass, with the cost
// after each.
std::vector<TMove> TRepeatedPasses::periodMoves(const TModel& model, int64_t pass, int period) const
{
  std::vector<TMove> moves(period);
  int64_t cost = PlanCost(model);
  for (int s = 0; s < period; ++s) {
    const TPass& recorded = History[(pass - period + s) % HistorySize];
    TMove& move = moves[s];
    move.Pass = pass + s;
    move.Kind = recorded.Kind;
    std::copy(recorded.Corners, recorded.Corners + recorded.CornerCount, move.Corners);
    move.CornerCount = recorded.CornerCount;
    move.Value = recorded.Value;
    move.Theta = recorded.Theta;
    cost += recorded.Value * recorded.Theta;
    move.CostAfter = cost;
  }
  return moves;
}

void TRepeatedPasses::record(const TModel& model, const TPlanIndex& plan, int64_t pass)
{
  if (!History) {
    History = std::make_unique_for_overwrite<TPass[]>(HistorySize);
    LastSeen.assign(LastSeenSize, 0);
  }
  if (FirstPass == 0 || LastPass != pass - 1)
    FirstPass = pass;
  FirstPass = std::max(FirstPass, pass - HistorySize + 1);
  LastPass = pass;
  TPass& entry = History[pass % HistorySize];
  std::copy(plan.OccupiedInRow, plan.OccupiedInRow + MaxSize + 1, entry.Occupied);
  for (int i = 1; i <= RowCount; ++i)
    for (int j = 1; j <= ColCount; ++j)
      entry.Amount[i][j] = model.Cells[i][j].Amount;
  entry.CornerCount = 0;
  LastSeen[occupiedHash(plan, RowCount) % LastSeenSize] = pass;
}
