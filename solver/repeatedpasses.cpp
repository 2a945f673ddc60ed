// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/repeatedpasses.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

constexpr int64_t Unbounded = std::numeric_limits<int64_t>::max();
// The last passes seen with the occupied cells of one hash, newest first. A
// bucket keeps several, so that occupied cells that share a hash and take
// turns do not push each other out.
constexpr int BucketCount = 256;
constexpr int BucketWays = 4;

}  // namespace

struct TRepeatedPasses::TBucket {
  int64_t lastEntries[BucketWays]{};
};

// One step of the record: a pass with the move it applied, or a run, the
// period of runBlock applied Repetitions times at once.
struct TRepeatedPasses::TStep {
  TLoop loop;
  int32_t theta;
  const TBlock* runBlock;  // nullptr for a pass
  int64_t repetitions;
};

// The period of a run, as the steps of the record it repeated. It lives as
// long as a step of the record or of another block names it.
struct TRepeatedPasses::TBlock {
  struct TCellDrift {
    int row;
    int col;
    int64_t by;
  };
  std::vector<TStep> steps;
  std::vector<std::shared_ptr<const TBlock>> innerBlocks;  // the blocks its steps name
  std::vector<TCellDrift> drifts;  // what one period shifts into each cell it touches, in row order
  int64_t passes = 0;              // the passes of one period
};

// One entry of the record: the occupied cells before its step and the step.
// The amounts before it follow from the plan now and the steps after it.
struct TRepeatedPasses::TEntry {
  TIndexSet occupied[MaxSize + 1];
  TStep entryStep;
  int64_t pass;  // the first pass of the step
  // The last earlier entry with the same occupied cells, 0 when none was seen.
  int64_t previousSame;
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

}  // namespace

TOccupiedHash::TOccupiedHash(const TModel& model, const TPlanIndex& plan) : rowCount(model.RowCount)
{
  for (int i = 1; i <= rowCount; ++i)
    hash += plan.occupiedInRow[i] * Powers[rowCount - i];
}

uint64_t TOccupiedHash::mixed() const
{
  return mix(hash);
}

int TOccupiedHash::bucket() const
{
  return static_cast<int>(mixed() % BucketCount);
}

bool TOccupiedHash::repeats()
{
  const uint64_t key = mixed();
  uint64_t& slot = recent[key % RecentSize];
  const bool seen = slot == key;
  slot = key;
  return seen;
}

void TOccupiedHash::moved(const TCellChange& change)
{
  for (int e = 0; e < change.enteredCount; ++e)
    hash += uint64_t{indexBit(change.entered[e].col)} * Powers[rowCount - change.entered[e].row];
  for (int e = 0; e < change.emptiedCount; ++e)
    hash -= uint64_t{indexBit(change.emptied[e].col)} * Powers[rowCount - change.emptied[e].row];
}

TRepeatedPasses::TRepeatedPasses(const TModel& model) : rowCount(model.RowCount) {}

TRepeatedPasses::~TRepeatedPasses()
{
  TKeptTable<TEntry, HistorySize>::keep(history);
  TKeptTable<TBucket, BucketCount>::keep(lastSeen);
}

size_t TRepeatedPasses::slot(int64_t entry)
{
  static_assert((HistorySize & (HistorySize - 1)) == 0);
  return static_cast<size_t>(entry) & (HistorySize - 1);
}

const TRepeatedPasses::TEntry& TRepeatedPasses::at(int64_t entry) const
{
  return history[slot(entry)];
}

TRepeatedRun TRepeatedPasses::beforePass(TModel& model, const TPlanIndex& plan, int bucket, int64_t pass,
                                         bool wantMoves)
{
  const int64_t entry = lastEntry + 1;  // the entry this pass will be
  const int64_t nearest = sameBefore(plan, bucket, pass);
  const int shortest = nearest == 0 ? 0 : static_cast<int>(entry - nearest);
  const TTries due = dueTries(entry, nearest, shortest);
  if (due.near || due.far) {
    if (TRepeatedRun run = tryPeriods(model, plan, bucket, pass, nearest, due, wantMoves); run.repetitions > 0)
      return run;
    // passes that repeat their occupied cells but not their amounts (a cell
    // that drifts decides theta) are tried again ever more rounds later.
    if (due.near)
      nearTries.failed(entry);
    if (due.far)
      farTries.failed(entry);
  }
  record(plan, bucket, pass, nearest);
  return {};
}

// A try walks the history back to as many as MostRounds earlier entries with
// the same occupied cells, so the passes waited pay for it, and where a
// shorter period follows (a run's period again, after the tail that ended the
// run) it is tried as soon as it has repeated. The periods that hold a run
// keep a pace of their own, in rounds of the shortest of them: a run's period
// taken up again after its tail does not wait for the tries at longer periods
// that failed, nor they for it. New occupied cells are tried at their first
// return, and after a try that fails there, one round later.
TRepeatedPasses::TTries TRepeatedPasses::dueTries(int64_t entry, int64_t nearest, int shortest)
{
  TTries due;
  if (nearest > lastRun)
    due.near = nearTries.due(entry, shortest);
  else
    nearTries.restart();
  if (nearest != 0)
    due.far = lastRun >= firstEntry && farCredit > 0 && farTries.due(entry, farRound > 0 ? farRound : shortest);
  else
    farTries.restart();
  return due;
}

// The amounts may repeat only after several returns of the occupied cells
// (two cells that take turns at deciding the amount shifted, for one), and
// the returns need not be evenly spaced, since the amounts decide which
// corner of a move runs empty. So each earlier entry with these occupied
// cells is a period to try, the nearest first; the periods after the last run
// come first, those that hold a run after them.
TRepeatedRun TRepeatedPasses::tryPeriods(TModel& model, const TPlanIndex& plan, int bucket, int64_t pass,
                                         int64_t nearest, TTries due, bool wantMoves)
{
  const int64_t entry = lastEntry + 1;
  const int shortest = static_cast<int>(entry - nearest);
  TDrift drift;
  int64_t drifted = entry;  // the drift holds the steps of the entries from here on
  int nearTried = 0;
  int farTried = 0;
  int64_t farCost = 0;  // the entries that the try at periods holding runs walked, and their tries
  for (int64_t seen = nearest; seen >= firstEntry && pass - at(seen).pass <= MaxPeriodPasses;
       seen = at(seen).previousSame) {
    const bool far = seen <= lastRun;
    if (far && farTried == 0)
      farRound = static_cast<int>(entry - seen);
    int& tried = far ? farTried : nearTried;
    const bool wanted = far ? due.far && tried < MostFarRounds : due.near && tried < MostRounds;
    if (!wanted && (far || !due.far))
      break;
    farCost += due.far;
    if (!wanted)
      continue;
    // The passes from now on begin the next period: where the first of them
    // would shift other amounts than the period's did, nothing repeats, and
    // the drift is not even needed. A period that fails so soon is not
    // counted among those tried: occupied cells may come round several times
    // a round, and the amounts repeat only after many rounds.
    int64_t walked = 0;
    const bool alike = startsAlike(model, seen, entry, walked);
    farCost += far ? walked : 0;
    if (!alike)
      continue;
    ++tried;
    const int period = static_cast<int>(entry - seen);
    farCost += far ? drifted - seen + period : 0;
    addDrift(seen, drifted, drift);
    drifted = seen;
    if (const int64_t periods = exactPeriods(model, entry, period, drift); periods >= 2)
      return skipPeriods(model, plan, bucket, pass, period, shortest, periods, drift, wantMoves);
  }
  farCredit -= FarCostPerStep * farCost;
  return {};
}

TRepeatedRun TRepeatedPasses::skipPeriods(TModel& model, const TPlanIndex& plan, int bucket, int64_t pass, int period,
                                          int shortest, int64_t periods, const TDrift& drift, bool wantMoves)
{
  const int64_t entry = lastEntry + 1;
  const int64_t first = entry - period;  // the first entry of the recorded period
  TRepeatedRun run;
  run.firstPass = pass;
  run.repetitions = periods;
  const int64_t periodPasses = pass - at(first).pass;
  run.lastPass = pass + periods * periodPasses - 1;
  if (wantMoves)
    run.moves = periodMoves(model, pass, period);
  applyPeriods(model, periods, drift);
  if (wantMoves)
    run.costAfter = PlanCost(model);
  // The run becomes a step of the record, its period a block of the steps
  // it repeated, so that a longer period that holds it can still be found.
  std::shared_ptr<TBlock> block;
  if (spare.empty()) {
    block = std::make_shared<TBlock>();
  } else {
    block = std::move(spare.back());
    spare.pop_back();
    block->steps.clear();
    block->innerBlocks.clear();
    block->drifts.clear();
  }
  block->passes = periodPasses;
  block->steps.reserve(period);
  for (int64_t k = first; k < entry; ++k) {
    block->steps.push_back(at(k).entryStep);
    if (at(k).entryStep.runBlock)
      block->innerBlocks.push_back(runBlocks[slot(k)]);
  }
  for (int i = 1; i <= rowCount; ++i)
    forEachIndex(drift.touched[i], [&](int j) { block->drifts.push_back({i, j, drift.shift[i][j]}); });
  TEntry& step = record(plan, bucket, pass, entry - shortest);
  step.entryStep.runBlock = block.get();
  step.entryStep.repetitions = periods;
  if (!runBlocks)
    runBlocks = std::make_unique<std::shared_ptr<TBlock>[]>(HistorySize);
  const bool holdsRuns = !block->innerBlocks.empty();
  runBlocks[slot(entry)] = std::move(block);
  nextPass = run.lastPass + 1;
  // The plan after the run has the occupied cells it had before it.
  record(plan, bucket, run.lastPass + 1, entry);
  // The passes after the run try its period again at the first return of
  // their occupied cells; after a run of runs, so do the periods that hold
  // runs.
  nearTries.restart();
  if (holdsRuns)
    farTries.restart();
  lastRun = entry;
  return run;
}

void TRepeatedPasses::afterMove(const TLoop& move, int32_t theta)
{
  if (firstEntry == 0)
    return;
  TStep& step = history[slot(lastEntry)].entryStep;
  step.loop = move;
  step.theta = theta;
}

// The last entry whose occupied cells before it are those before pass, where
// the history holds every entry from it on; 0 when there is none.
int64_t TRepeatedPasses::sameBefore(const TPlanIndex& plan, int bucket, int64_t pass) const
{
  if (firstEntry == 0 || nextPass != pass)
    return 0;
  for (const int64_t seen : lastSeen[bucket].lastEntries)
    if (seen >= firstEntry && seen <= lastEntry && sameOccupied(plan, seen))
      return seen;
  return 0;
}

bool TRepeatedPasses::sameOccupied(const TPlanIndex& plan, int64_t entry) const
{
  return sameRows(at(entry).occupied, plan.occupiedInRow, rowCount);
}

// Adds the steps of entries from .. to - 1 to every cell's drift.
void TRepeatedPasses::addDrift(int64_t from, int64_t to, TDrift& drift) const
{
  const auto cell = [&](int i, int j) -> int64_t& {
    if ((drift.touched[i] & indexBit(j)) == 0) {
      drift.touched[i] |= indexBit(j);
      drift.shift[i][j] = 0;
    }
    return drift.shift[i][j];
  };
  for (int64_t k = from; k < to; ++k) {
    const TStep& step = at(k).entryStep;
    if (step.runBlock)
      for (const TBlock::TCellDrift& d : step.runBlock->drifts)
        cell(d.row, d.col) += step.repetitions * d.by;
    else
      for (int t = 0; t < step.loop.cornerCount; ++t)
        cell(step.loop.corners[t].row, step.loop.corners[t].col) += t % 2 == 0 ? step.theta : -step.theta;
  }
}

namespace {

// The first pass of a step: the step itself, or the first pass of the period
// of its run.
template <typename TStepOf> const TStepOf& firstPassOf(const TStepOf& step)
{
  const TStepOf* first = &step;
  while (first->runBlock)
    first = &first->runBlock->steps.front();
  return *first;
}

}  // namespace

// Whether the first steps of the period from entry from to entry to, taken
// now on the plan as it is, would shift the amounts they shifted then: each
// pass the same amount, and a run its first pass's amount and then its drift
// (where it does not repeat, nothing does). A false answer means that the
// period does not repeat; a true one tells nothing.
bool TRepeatedPasses::startsAlike(const TModel& model, int64_t from, int64_t to, int64_t& walked) const
{
  // The first step, the most that fail, on the plan as it is.
  const TStep& first = firstPassOf(at(from).entryStep);
  ++walked;
  if (loopTheta(first.loop, [&](TCorner cell) { return int64_t{model.Cells[cell.row][cell.col].Amount}; }) !=
      first.theta)
    return false;
  TIndexSet read[MaxSize + 1]{};
  int64_t amounts[MaxSize + 1][MaxSize + 1];
  const auto amount = [&](TCorner cell) -> int64_t& {
    if ((read[cell.row] & indexBit(cell.col)) == 0) {
      read[cell.row] |= indexBit(cell.col);
      amounts[cell.row][cell.col] = model.Cells[cell.row][cell.col].Amount;
    }
    return amounts[cell.row][cell.col];
  };
  for (int64_t k = from; k < std::min(to, from + AlikeSteps); ++k) {
    const TStep& step = at(k).entryStep;
    ++walked;
    const TStep& pass = firstPassOf(step);
    if (loopTheta(pass.loop, amount) != pass.theta)
      return false;
    if (!step.runBlock)
      for (int t = 0; t < step.loop.cornerCount; ++t)
        amount(step.loop.corners[t]) += t % 2 == 0 ? step.theta : -step.theta;
    else
      for (const TBlock::TCellDrift& d : step.runBlock->drifts)
        amount({d.row, d.col}) += step.repetitions * d.by;
  }
  return true;
}

// A walk through the steps of a period, from the amounts before it to those
// after it, that finds the most periods for which every pass of the period
// stays exact when it meets the amounts moved by that many periods' drift.
// It walks in the order of the passes, so that a period that does not repeat
// at all stops at the first pass that would differ, and reads the amount of
// a cell only once a step touches it.
//
// A cell whose drift is 0 meets the same amounts in every period. A drifting
// cell must keep each condition it meets: as a minus corner that ran empty it
// could not (the amount shifted would change), as one that did not it must
// keep more than theta, as a plus corner room for theta, and between passes it
// must stay occupied and within the 32-bit range. Its amount between passes
// falls only where it was a minus corner and rises only where it was a plus
// corner, so those conditions, and its amount at the start, bound it;
// conditions against its drift need only its least room on that side.
struct TRepeatedPasses::TWalk {
  TWalk(const TModel& model, const TDrift& drift) : plannedModel(model), periodDrift(drift) {}
  const TModel& plannedModel;
  const TDrift& periodDrift;
  TIndexSet readCells[MaxSize + 1]{};  // the cells whose entries below hold a value
  int64_t amountAt[MaxSize + 1][MaxSize + 1];
  // A drifting cell's least room so far against its drift: above the floor
  // of the conditions it met where it falls, below their ceiling where it
  // rises. Periods fit as long as the drift of all of them fits in it.
  int64_t roomOf[MaxSize + 1][MaxSize + 1];

  // The amount of a cell; the recorded period began with the plan now less
  // its drift.
  int64_t& amount(int i, int j)
  {
    if ((readCells[i] & indexBit(j)) == 0) {
      readCells[i] |= indexBit(j);
      const int64_t a = amountAt[i][j] = plannedModel.Cells[i][j].Amount - periodDrift.shift[i][j];
      roomOf[i][j] = periodDrift.shift[i][j] < 0 ? a - 1 : MostAmount - a;
    }
    return amountAt[i][j];
  }
  // Keeps room as the least room of cell (i, j); false where not one more
  // period fits in it.
  bool keep(int i, int j, int64_t room)
  {
    roomOf[i][j] = std::min(roomOf[i][j], room);
    return roomOf[i][j] >= std::abs(periodDrift.shift[i][j]);
  }

  // Walks over step; false where no period can repeat.
  bool over(const TStep& step)
  {
    if (step.runBlock)
      return overRun(step);
    for (int t = 1; t < step.loop.cornerCount; ++t) {
      const auto [i, j] = step.loop.corners[t];
      const int64_t a = amount(i, j);
      const int64_t drift = periodDrift.shift[i][j];
      if (t % 2 == 1) {
        if (drift == 0)
          continue;
        if (a == step.theta || (drift < 0 && !keep(i, j, a - step.theta - 1)))
          return false;
      } else if (drift > 0 && !keep(i, j, MostAmount - a - step.theta)) {
        return false;
      }
    }
    for (int t = 0; t < step.loop.cornerCount; ++t)
      amount(step.loop.corners[t].row, step.loop.corners[t].col) += t % 2 == 0 ? step.theta : -step.theta;
    return true;
  }

  // A run inside the period: every amount in it is linear in the repetition
  // of its block as well as in the period, so the passes of its first and its
  // last repetition bound all the others.
  bool overRun(const TStep& step)
  {
    const TBlock& block = *step.runBlock;
    if (!overPeriod(block))
      return false;
    if (step.repetitions == 1)
      return true;
    // The amounts before the last repetition: a drifting cell must hold some
    // there, and has the room it has.
    for (const TBlock::TCellDrift& d : block.drifts) {
      const int64_t a = amount(d.row, d.col) += (step.repetitions - 2) * d.by;
      const int64_t drift = periodDrift.shift[d.row][d.col];
      if (drift != 0 && (a <= 0 || !keep(d.row, d.col, drift < 0 ? a - 1 : MostAmount - a)))
        return false;
    }
    return overPeriod(block);
  }

  bool overPeriod(const TBlock& block)
  {
    for (const TStep& step : block.steps)
      if (!over(step))
        return false;
    return true;
  }

  // Walks over step as over() does, but over a run only to the amounts after
  // it, none of its passes checked: what passes is then still to be walked.
  bool skim(const TStep& step)
  {
    if (!step.runBlock)
      return over(step);
    for (const TBlock::TCellDrift& d : step.runBlock->drifts)
      amount(d.row, d.col) += step.repetitions * d.by;
    return true;
  }

  // The periods that fit in the room of every drifting cell, each of which a
  // step has touched and so read.
  int64_t periods() const
  {
    int64_t bound = Unbounded;
    for (int i = 1; i <= MaxSize; ++i)
      forEachIndex(periodDrift.touched[i], [&](int j) {
        if (periodDrift.shift[i][j] != 0)
          bound = std::min(bound, roomOf[i][j] / std::abs(periodDrift.shift[i][j]));
      });
    return bound;
  }
};

// How many whole periods from entry on repeat the recorded period before it
// exactly, given the drift of that period (the sum of its steps). Period
// n >= 1 meets the amounts of the recorded one moved by n times the drift;
// every condition is linear in n. Only the cells that the period's steps
// touch can drift or decide theta; the amounts of no other cell are read.
int64_t TRepeatedPasses::exactPeriods(const TModel& model, int64_t entry, int period, const TDrift& drift) const
{
  // MostAmount periods that hold runs fail at a pass outside them, where the walk
  // over the runs costs the most; those passes are walked first.
  if (entry - period <= lastRun) {
    TWalk skim(model, drift);
    for (int64_t k = entry - period; k < entry; ++k)
      if (!skim.skim(at(k).entryStep))
        return 0;
  }
  TWalk walk(model, drift);
  for (int64_t k = entry - period; k < entry; ++k)
    if (!walk.over(at(k).entryStep))
      return 0;
  return walk.periods();
}

void TRepeatedPasses::applyPeriods(TModel& model, int64_t periods, const TDrift& drift) const
{
  for (int i = 1; i <= rowCount; ++i)
    forEachIndex(drift.touched[i], [&](int j) {
      model.Cells[i][j].Amount = static_cast<int32_t>(model.Cells[i][j].Amount + periods * drift.shift[i][j]);
    });
}

// The moves of the first period of a run that starts at pass, the runs in it
// written out move by move, with the cost after each.
std::vector<TMove> TRepeatedPasses::periodMoves(const TModel& model, int64_t pass, int period) const
{
  std::vector<TMove> moves;
  moves.reserve(static_cast<size_t>(pass - at(lastEntry + 1 - period).pass));
  int64_t cost = PlanCost(model);
  const auto add = [&](const TStep& step, const auto& self) -> void {
    if (step.runBlock) {
      for (int64_t r = 0; r < step.repetitions; ++r)
        for (const TStep& inner : step.runBlock->steps)
          self(inner, self);
      return;
    }
    cost += step.loop.value * step.theta;
    moves.push_back(step.loop.move(pass + static_cast<int64_t>(moves.size()), step.theta, cost));
  };
  for (int64_t k = lastEntry + 1 - period; k <= lastEntry; ++k)
    add(at(k).entryStep, add);
  return moves;
}

TRepeatedPasses::TEntry& TRepeatedPasses::record(const TPlanIndex& plan, int bucket, int64_t pass, int64_t sameBefore)
{
  if (!history) {
    history = TKeptTable<TEntry, HistorySize>::take();
    lastSeen = TKeptTable<TBucket, BucketCount>::take();
    std::fill_n(lastSeen.get(), BucketCount, TBucket{});
  }
  const int64_t entry = lastEntry + 1;
  if (firstEntry == 0 || nextPass != pass)
    firstEntry = entry;
  firstEntry = std::max(firstEntry, entry - HistorySize + 1);
  lastEntry = entry;
  nextPass = pass + 1;
  farCredit = std::min(farCredit + 1, MostFarCredit);
  TEntry& recorded = history[slot(entry)];
  // A block that no other block holds is kept for the next run, so that
  // runs one after another need no allocations of their own.
  if (runBlocks && runBlocks[slot(entry)]) {
    std::shared_ptr<TBlock>& run = runBlocks[slot(entry)];
    if (run.use_count() == 1 && spare.size() < MostSpare)
      spare.push_back(std::move(run));
    run.reset();
  }
  std::copy(plan.occupiedInRow, plan.occupiedInRow + MaxSize + 1, recorded.occupied);
  recorded.entryStep.loop.cornerCount = 0;
  recorded.entryStep.runBlock = nullptr;
  recorded.entryStep.repetitions = 1;
  recorded.pass = pass;
  recorded.previousSame = sameBefore;
  int64_t(&entries)[BucketWays] = lastSeen[bucket].lastEntries;
  std::copy_backward(entries, entries + BucketWays - 1, entries + BucketWays);
  entries[0] = entry;
  return recorded;
}

TKnownMoves::~TKnownMoves()
{
  TKeptTable<TEntry, BucketCount * BucketWays>::keep(table);
}

const TLoop* TKnownMoves::find(const TPlanIndex& plan, int bucket) const
{
  if (!table)
    return nullptr;
  const TEntry* first = &table[bucket * BucketWays];
  for (const TEntry* entry = first; entry < first + filled[bucket]; ++entry)
    if (sameRows(entry->occupied, plan.occupiedInRow, rowCount))
      return &entry->move;
  return nullptr;
}

void TKnownMoves::remember(const TPlanIndex& plan, int bucket, const TLoop& move)
{
  if (!table) {
    table = TKeptTable<TEntry, BucketCount * BucketWays>::take();
    filled.assign(BucketCount, 0);
  }
  TEntry* first = &table[bucket * BucketWays];
  const int kept = std::min<int>(filled[bucket], BucketWays - 1);
  std::copy_backward(first, first + kept, first + kept + 1);
  filled[bucket] = static_cast<uint8_t>(kept + 1);
  std::copy(plan.occupiedInRow, plan.occupiedInRow + MaxSize + 1, first->occupied);
  first->move = move;
}
