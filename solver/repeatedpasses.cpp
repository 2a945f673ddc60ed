#include "solver/repeatedpasses.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

constexpr int64_t Most = std::numeric_limits<int32_t>::max();
constexpr int64_t Unbounded = std::numeric_limits<int64_t>::max();
// The last passes seen with the occupied cells of one hash, newest first. A
// bucket keeps several, so that occupied cells that share a hash and take
// turns do not push each other out.
constexpr int BucketCount = 256;
constexpr int BucketWays = 4;

struct TCellIndex {
  int Row;
  int Col;
};

}  // namespace

struct TRepeatedPasses::TBucket {
  int64_t Passes[BucketWays]{};
};

// One recorded pass: the occupied cells before it and the move it applied.
// The amounts before it follow from the plan now and the moves after it.
struct TRepeatedPasses::TPass {
  TIndexSet Occupied[MaxSize + 1];
  TMoveKind Kind;
  TCorner Corners[8];
  int CornerCount;
  int64_t Value;
  int32_t Theta;
  // The last earlier pass with the same occupied cells, 0 when none was seen.
  int64_t SameBefore;
};

namespace {

uint64_t mix(uint64_t x)
{
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
  return x ^ (x >> 31);
}

// The hash reads the rows as the digits of one number in base K (mod 2^64),
// the sum of each row times its own power of K: a cell that becomes occupied
// or empty adds or takes away its column's bit times the power of its row.
constexpr uint64_t K = 0x9E3779B97F4A7C15u;
constexpr auto Powers = [] {
  std::array<uint64_t, MaxSize> powers{};
  uint64_t power = 1;
  for (uint64_t& p : powers) {
    p = power;
    power *= K;
  }
  return powers;
}();

// A table that one solution hands on to the next on its thread. The tables
// here are large enough that a fresh one can cost a page fault for each page a
// solution touches. A solution takes the kept table or makes one, and keeps
// its own when the slot is free; a solution begun inside another's observer
// makes its own. The size is part of the type, so that a kept table always
// has the size its taker asks for.
template <class T, std::size_t Size> class TKeptTable {
public:
  static std::unique_ptr<T[]> take()
  {
    if (Kept)
      return std::move(Kept);
    return std::make_unique_for_overwrite<T[]>(Size);
  }
  static void keep(std::unique_ptr<T[]>& table)
  {
    if (table && !Kept)
      Kept = std::move(table);
  }

private:
  static thread_local std::unique_ptr<T[]> Kept;
};

template <class T, std::size_t Size> thread_local std::unique_ptr<T[]> TKeptTable<T, Size>::Kept;

bool sameRows(const TIndexSet* a, const TIndexSet* b, int rowCount)
{
  return std::equal(a + 1, a + rowCount + 1, b + 1);
}

// Lowers bound to the most periods n for which a + n * drift stays at least
// floor, where a >= floor already holds.
void keepAtLeast(int64_t& bound, int64_t a, int64_t drift, int64_t floor)
{
  if (drift < 0)
    bound = std::min(bound, (a - floor) / -drift);
}

}  // namespace

TOccupiedHash::TOccupiedHash(const TModel& model, const TPlanIndex& plan) : RowCount(model.RowCount)
{
  for (int i = 1; i <= RowCount; ++i)
    Hash += plan.OccupiedInRow[i] * Powers[RowCount - i];
}

uint64_t TOccupiedHash::mixed() const
{
  return mix(Hash);
}

int TOccupiedHash::bucket() const
{
  return static_cast<int>(mixed() % BucketCount);
}

bool TOccupiedHash::repeats()
{
  const uint64_t key = mixed();
  uint64_t& slot = Recent[key % RecentSize];
  const bool seen = slot == key;
  slot = key;
  return seen;
}

void TOccupiedHash::moved(const TCellChange& change)
{
  for (int e = 0; e < change.EnteredCount; ++e)
    Hash += uint64_t{indexBit(change.Entered[e].Col)} * Powers[RowCount - change.Entered[e].Row];
  for (int e = 0; e < change.EmptiedCount; ++e)
    Hash -= uint64_t{indexBit(change.Emptied[e].Col)} * Powers[RowCount - change.Emptied[e].Row];
}

TRepeatedPasses::TRepeatedPasses(const TModel& model) : RowCount(model.RowCount) {}

TRepeatedPasses::~TRepeatedPasses()
{
  TKeptTable<TPass, HistorySize>::keep(History);
  TKeptTable<TBucket, BucketCount>::keep(LastSeen);
}

TRepeatedRun TRepeatedPasses::beforePass(TModel& model, const TPlanIndex& plan, int bucket, int64_t pass,
                                         bool wantMoves)
{
  const int shortest = periodBefore(plan, bucket, pass);
  // After a try that failed, the next waits TryRounds rounds of the shortest
  // period it meets, counted from the failed one. A try walks the history
  // back to as many as MostRounds earlier passes with the same occupied
  // cells, so the passes waited pay for it, and where a shorter period
  // follows (a run's period again, after the tail that ended the run) it is
  // tried as soon as it has repeated.
  if (shortest == 0) {
    // New occupied cells: try at their first return, and after a try that
    // fails there, wait one round.
    TryRounds = 0;
    TryGap = 1;
  } else if (pass >= LastTry + int64_t{shortest} * TryRounds) {
    // The amounts may repeat only after several returns of the occupied
    // cells (two cells that take turns at deciding the amount shifted, for
    // one), and the returns need not be evenly spaced, since the amounts
    // decide which corner of a move runs empty. So each earlier pass with
    // these occupied cells is a period to try, the nearest first.
    TDrift drift;
    int64_t drifted = pass;  // the drift holds the moves of the passes from here on
    for (int64_t seen = pass - shortest, tried = 0; tried < MostRounds && seen >= FirstPass; ++tried) {
      addDrift(seen, drifted, drift);
      drifted = seen;
      const int period = static_cast<int>(pass - seen);
      if (const int64_t periods = exactPeriods(model, pass, period, drift); periods >= 2)
        return skipPeriods(model, plan, bucket, pass, period, periods, drift, wantMoves);
      seen = History[seen % HistorySize].SameBefore;
    }
    // Passes that repeat their occupied cells but not their amounts (a cell
    // that drifts decides theta) are tried again ever more rounds later.
    LastTry = pass;
    TryRounds = TryGap;
    TryGap = std::min(2 * TryGap, MostTryGap);
  }
  record(plan, bucket, pass, shortest == 0 ? 0 : pass - shortest);
  return {};
}

TRepeatedRun TRepeatedPasses::skipPeriods(TModel& model, const TPlanIndex& plan, int bucket, int64_t pass, int period,
                                          int64_t periods, const TDrift& drift, bool wantMoves)
{
  TRepeatedRun run;
  run.FirstPass = pass;
  run.Repetitions = periods;
  run.LastPass = pass + periods * period - 1;
  if (wantMoves)
    run.Moves = periodMoves(model, pass, period);
  applyPeriods(model, periods, drift);
  if (wantMoves)
    run.CostAfter = PlanCost(model);
  // The plan after the run has the occupied cells it had before it.
  FirstPass = 0;
  record(plan, bucket, run.LastPass + 1, 0);
  return run;
}

void TRepeatedPasses::afterMove(const TPassMove& move, int32_t theta)
{
  if (FirstPass == 0)
    return;
  TPass& entry = History[LastPass % HistorySize];
  entry.Kind = move.Kind;
  std::copy(move.Corners, move.Corners + move.CornerCount, entry.Corners);
  entry.CornerCount = move.CornerCount;
  entry.Value = move.Value;
  entry.Theta = theta;
}

// The shortest period p: the occupied cells before pass are those before
// pass - p, and the history holds every pass between; 0 when there is none.
int TRepeatedPasses::periodBefore(const TPlanIndex& plan, int bucket, int64_t pass) const
{
  if (FirstPass == 0 || LastPass != pass - 1)
    return 0;
  for (const int64_t seen : LastSeen[bucket].Passes)
    if (seen >= FirstPass && seen < pass && sameOccupied(plan, seen))
      return static_cast<int>(pass - seen);
  return 0;
}

bool TRepeatedPasses::sameOccupied(const TPlanIndex& plan, int64_t pass) const
{
  return sameRows(History[pass % HistorySize].Occupied, plan.OccupiedInRow, RowCount);
}

// Adds the moves of passes from .. to - 1 to every cell's drift.
void TRepeatedPasses::addDrift(int64_t from, int64_t to, TDrift& drift) const
{
  for (int64_t k = from; k < to; ++k) {
    const TPass& move = History[k % HistorySize];
    for (int t = 0; t < move.CornerCount; ++t) {
      const auto [i, j] = move.Corners[t];
      if ((drift.Touched[i] & indexBit(j)) == 0) {
        drift.Touched[i] |= indexBit(j);
        drift.At[i][j] = 0;
      }
      drift.At[i][j] += t % 2 == 0 ? move.Theta : -move.Theta;
    }
  }
}

// How many whole periods from pass on repeat the recorded period before it
// exactly, given the drift of that period (the sum of its moves). Period
// n >= 1 meets the amounts of the recorded one moved by n times the drift;
// every condition below is linear in n.
int64_t TRepeatedPasses::exactPeriods(const TModel& model, int64_t pass, int period, const TDrift& drift) const
{
  // Only the cells that the period's moves touch can drift or decide theta;
  // the amounts of no other cell are read.
  TCellIndex drifting[MaxSize * MaxSize];
  int driftCount = 0;
  int64_t amount[MaxSize + 1][MaxSize + 1];
  for (int i = 1; i <= RowCount; ++i)
    forEachIndex(drift.Touched[i], [&](int j) {
      amount[i][j] = model.Cells[i][j].Amount;
      if (drift.At[i][j] != 0)
        drifting[driftCount++] = {i, j};
    });
  int64_t bound = Unbounded;
  // The passes of the period from the last back to the first, each with the
  // amounts before it: the plan now less the moves from it on.
  for (int64_t k = pass - 1; k >= pass - period && bound > 0; --k) {
    const TPass& move = History[k % HistorySize];
    for (int t = 0; t < move.CornerCount; ++t)
      amount[move.Corners[t].Row][move.Corners[t].Col] -= t % 2 == 0 ? move.Theta : -move.Theta;
    // The minus corners that ran empty still hold theta exactly, the others
    // more; the plus corners can still take theta.
    for (int t = 1; t < move.CornerCount; ++t) {
      const auto [i, j] = move.Corners[t];
      const int64_t a = amount[i][j];
      if (t % 2 == 1) {
        if (a == move.Theta && drift.At[i][j] != 0)
          return 0;
        if (a > move.Theta)
          keepAtLeast(bound, a, drift.At[i][j], move.Theta + 1);
      } else {
        keepAtLeast(bound, Most - a, -drift.At[i][j], move.Theta);
      }
    }
    // Every drifting cell stays occupied, and within the 32-bit range.
    for (int d = 0; d < driftCount; ++d) {
      const auto [i, j] = drifting[d];
      const int64_t a = amount[i][j];
      if (a <= 0)
        return 0;
      keepAtLeast(bound, a, drift.At[i][j], 1);
      keepAtLeast(bound, Most - a, -drift.At[i][j], 0);
    }
  }
  return bound;
}

void TRepeatedPasses::applyPeriods(TModel& model, int64_t periods, const TDrift& drift) const
{
  for (int i = 1; i <= RowCount; ++i)
    forEachIndex(drift.Touched[i], [&](int j) {
      model.Cells[i][j].Amount = static_cast<int32_t>(model.Cells[i][j].Amount + periods * drift.At[i][j]);
    });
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

void TRepeatedPasses::record(const TPlanIndex& plan, int bucket, int64_t pass, int64_t sameBefore)
{
  if (!History) {
    History = TKeptTable<TPass, HistorySize>::take();
    LastSeen = TKeptTable<TBucket, BucketCount>::take();
    std::fill_n(LastSeen.get(), BucketCount, TBucket{});
  }
  if (FirstPass == 0 || LastPass != pass - 1)
    FirstPass = pass;
  FirstPass = std::max(FirstPass, pass - HistorySize + 1);
  LastPass = pass;
  TPass& entry = History[pass % HistorySize];
  std::copy(plan.OccupiedInRow, plan.OccupiedInRow + MaxSize + 1, entry.Occupied);
  entry.CornerCount = 0;
  entry.SameBefore = sameBefore;
  int64_t(&passes)[BucketWays] = LastSeen[bucket].Passes;
  std::copy_backward(passes, passes + BucketWays - 1, passes + BucketWays);
  passes[0] = pass;
}

TKnownMoves::~TKnownMoves()
{
  TKeptTable<TEntry, BucketCount * BucketWays>::keep(Entries);
}

const TPassMove* TKnownMoves::find(const TPlanIndex& plan, int bucket) const
{
  if (!Entries)
    return nullptr;
  const TEntry* first = &Entries[bucket * BucketWays];
  for (const TEntry* entry = first; entry < first + Filled[bucket]; ++entry)
    if (sameRows(entry->Occupied, plan.OccupiedInRow, RowCount))
      return &entry->Move;
  return nullptr;
}

const TPassMove* TKnownMoves::remember(const TPlanIndex& plan, int bucket, const TPassMove& move)
{
  if (!Entries) {
    Entries = TKeptTable<TEntry, BucketCount * BucketWays>::take();
    Filled.assign(BucketCount, 0);
  }
  TEntry* first = &Entries[bucket * BucketWays];
  const int kept = std::min<int>(Filled[bucket], BucketWays - 1);
  std::copy_backward(first, first + kept, first + kept + 1);
  Filled[bucket] = static_cast<uint8_t>(kept + 1);
  std::copy(plan.OccupiedInRow, plan.OccupiedInRow + MaxSize + 1, first->Occupied);
  first->Move = move;
  return &first->Move;
}
