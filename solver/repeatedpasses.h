// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Fast-forward of bounded passes that repeat, and the moves known from earlier
// plans with the same occupied cells. A bounded pass's move depends only on
// which cells are occupied; when the occupied cells before a pass are those
// of an earlier one, the passes between are a period, applied a whole number
// of times at once exactly as far as every pass would repeat. How periods are
// found and checked: docs/solver.md, "Repeated passes".

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "solver/loop.h"
#include "solver/model.h"
#include "solver/optimise.h"
#include "solver/planforest.h"
#include "solver/planindex.h"

// The bucket of a plan's occupied cells in the tables below, from a hash of
// them; taken once a pass and handed to both. The hash is worked out in full
// from the plan a solution starts with and then kept up to date move by move.
class TOccupiedHash {
public:
  TOccupiedHash(const TModel& model, const TPlanIndex& plan);

  int bucket() const;
  // Whether the occupied cells now were those of a plan asked about before,
  // as a small table of their hashes remembers: a repetition it misses is
  // one it may find later.
  bool repeats();
  // Follows a move, by the cells it made occupied and those it emptied.
  void moved(const TCellChange& change);

private:
  uint64_t mixed() const;

  static constexpr int RecentSize = 64;
  int rowCount;
  uint64_t hash = 0;
  uint64_t recent[RecentSize]{};  // mixed hashes, each in one slot by its value
};

class TRepeatedPasses {
public:
  // passes are recorded from the first one whose occupied cells repeat those
  // of an earlier pass, and from this one at the latest.
  static constexpr int64_t FirstRecordedPass = 64;
  // The longest period that is found, in steps of the record: a step is a
  // pass, or a run applied at once.
  static constexpr int MaxPeriod = 511;
  static constexpr int HistorySize = MaxPeriod + 1;
  // The most passes that one period covers, the passes of its runs counted:
  // a run reports its period move by move.
  static constexpr int64_t MaxPeriodPasses = 1 << 14;
  // A period is looked for among the last this many entries with the same
  // occupied cells after the last run, and among this many more before it,
  // of those whose first steps would repeat (startsAlike).
  static constexpr int MostRounds = 32;
  static constexpr int MostFarRounds = 128;
  // The most rounds between two tries at a fast-forward that failed. A
  // period that holds runs waits at most 32 of its rounds: its rounds are
  // long, and a run of runs that ends is often followed by another a few
  // rounds later.
  static constexpr int MostTryGap = 1024;
  static constexpr int MostFarTryGap = 32;
  static constexpr int64_t MostFarCredit = 4 * HistorySize;
  static constexpr int64_t FarCostPerStep = 2;
  // A period is tried only where its first this many steps, taken now,
  // would shift what they shifted.
  static constexpr int AlikeSteps = 16;

  explicit TRepeatedPasses(const TModel& model);
  ~TRepeatedPasses();

  // Called before bounded pass `pass` is scanned, with plan indexing the
  // model and bucket its TOccupiedHash bucket. When the passes from here on
  // repeat a period recorded just before, applies as many whole periods as
  // repeat exactly to the model's amounts and returns the run: the caller
  // goes on with pass run.lastPass + 1, and its index and forest stay as they
  // are, since a run leaves the occupied cells as it found them. Otherwise
  // records the occupied cells before the pass and returns a run with
  // Repetitions 0. Fills run.moves only when wantMoves.
  TRepeatedRun beforePass(TModel& model, const TPlanIndex& plan, int bucket, int64_t pass, bool wantMoves);

  // Records the move that the pass begun by the last beforePass applied.
  void afterMove(const TLoop& move, int32_t theta);

private:
  // When the next try at a fast-forward is due. After a try that failed,
  // the next waits rounds rounds of the shortest period it meets, counted
  // from the failed one, and each further failure doubles the wait up to
  // mostGap rounds.
  struct TTryPace {
    explicit TTryPace(int most) : mostGap(most) {}
    int mostGap;
    int64_t lastTry = 0;  // the entry of the last try that failed
    int rounds = 0;       // the rounds of the shortest period from it to the next try
    int gap = 1;          // the rounds to wait after the next try that fails
    void restart()
    {
      rounds = 0;
      gap = 1;
    }
    bool due(int64_t entry, int shortest) const { return entry >= lastTry + int64_t{shortest} * rounds; }
    void failed(int64_t entry)
    {
      lastTry = entry;
      rounds = gap;
      gap = std::min(2 * gap, mostGap);
    }
  };
  struct TStep;
  struct TBlock;
  struct TEntry;
  struct TBucket;
  // What a period's steps shifted into each cell they touched, in sum. Only
  // the touched cells hold a value, so that a new drift needs no clearing of
  // the whole table; only those cells are read.
  struct TDrift {
    TIndexSet touched[MaxSize + 1]{};
    int64_t shift[MaxSize + 1][MaxSize + 1];
  };
  // The amounts of the touched cells as a walk back through a period finds
  // them, with what the walk needs beside them.
  struct TWalk;

  // Which tries at a fast-forward are due before the pass of entry entry:
  // at periods after the last run (near) and at periods that hold a run
  // (far).
  struct TTries {
    bool near = false;
    bool far = false;
  };
  TTries dueTries(int64_t entry, int64_t nearest, int shortest);
  TRepeatedRun tryPeriods(TModel& model, const TPlanIndex& plan, int bucket, int64_t pass, int64_t nearest, TTries due,
                          bool wantMoves);
  // bucket: that of the plan's occupied cells in lastSeen.
  int64_t sameBefore(const TPlanIndex& plan, int bucket, int64_t pass) const;
  bool sameOccupied(const TPlanIndex& plan, int64_t entry) const;
  static size_t slot(int64_t entry);  // of entry in history and runBlocks
  const TEntry& at(int64_t entry) const;
  void addDrift(int64_t from, int64_t to, TDrift& drift) const;
  // walked: counts the steps it took.
  bool startsAlike(const TModel& model, int64_t from, int64_t to, int64_t& walked) const;
  int64_t exactPeriods(const TModel& model, int64_t entry, int period, const TDrift& drift) const;
  TRepeatedRun skipPeriods(TModel& model, const TPlanIndex& plan, int bucket, int64_t pass, int period, int shortest,
                           int64_t periods, const TDrift& drift, bool wantMoves);
  // Moves every cell that the drift's period touches by periods times its
  // drift.
  void applyPeriods(TModel& model, int64_t periods, const TDrift& drift) const;
  std::vector<TMove> periodMoves(const TModel& model, int64_t pass, int period) const;
  // Starts the entry of pass, a pass of its own until afterMove gives its
  // move; sameBefore: the last earlier entry with the same occupied cells,
  // or 0.
  TEntry& record(const TPlanIndex& plan, int bucket, int64_t pass, int64_t sameBefore);

  int rowCount;
  // The record numbers its entries from 1; entry k is in history[k % HistorySize].
  int64_t firstEntry = 0;  // the first entry the history holds; 0 while it holds none
  int64_t lastEntry = 0;   // the last one
  int64_t nextPass = 0;    // the pass after the last entry
  int64_t lastRun = 0;     // the entry of the last run applied; 0 before the first
  // The pace of the tries at periods after the last run, and of those at
  // periods that hold a run.
  TTryPace nearTries{MostTryGap};
  TTryPace farTries{MostFarTryGap};
  int farRound = 0;  // the shortest period that held a run, as the last walk back met it
  // What tries at periods holding runs may still walk: each entry recorded
  // adds one, up to MostFarCredit, and each step such a try walks takes
  // FarCostPerStep, so that these tries, which walk long periods, cost at
  // most about half a step of theirs a pass.
  int64_t farCredit = MostFarCredit;
  std::unique_ptr<TEntry[]> history;
  // The runs of the entries that are runs, by the same index as history;
  // made with the first run.
  std::unique_ptr<std::shared_ptr<TBlock>[]> runBlocks;
  // Blocks of runs that have left the record, for the next runs to reuse.
  static constexpr size_t MostSpare = 8;
  std::vector<std::shared_ptr<TBlock>> spare;
  std::unique_ptr<TBucket[]> lastSeen;  // by hash of the occupied cells: the last entries with them
};

// The moves that scans chose, by the occupied cells of the plan they were
// chosen on. A bounded pass's move depends only on which cells are occupied,
// so a plan with the occupied cells of an earlier one takes that plan's move
// without a scan. Keeps the most recent moves of each hash bucket.
class TKnownMoves {
public:
  explicit TKnownMoves(const TModel& model) : rowCount(model.RowCount) {}
  ~TKnownMoves();

  // The move chosen on a plan with the occupied cells of plan, or nullptr;
  // bucket is the TOccupiedHash bucket of plan.
  const TLoop* find(const TPlanIndex& plan, int bucket) const;
  void remember(const TPlanIndex& plan, int bucket, const TLoop& move);

private:
  struct TEntry {
    TIndexSet occupied[MaxSize + 1];
    TLoop move;
  };

  int rowCount;
  // Bucket b in table[b * BucketWays ..], its first filled[b] entries in use,
  // newest first; made only once a move is remembered.
  std::unique_ptr<TEntry[]> table;
  std::vector<uint8_t> filled;
};
