#pragma once
// Fast-forward of bounded passes that repeat.
//
// The move that a bounded pass chooses depends only on which cells are
// occupied (and on the costs); the amounts decide only the amount shifted and
// which minus corners run empty. When the occupied cells before a pass are
// those of an earlier pass p passes back, and the p passes between them are
// replayed on the amounts that one period has moved by a fixed vector, every
// pass repeats exactly (the same move, the same amount shifted, the same
// corners emptied) until a drifting cell would run empty, decide the amount
// shifted, tie with it, or leave the 32-bit range. Each of those conditions is
// linear in the number of periods, so the number of periods that stay exact is
// computed, not guessed, and all of them are applied at once.

#include <cstdint>
#include <memory>
#include <vector>

#include "solver/model.h"
#include "solver/optimise.h"
#include "solver/planforest.h"
#include "solver/planindex.h"

// The move a bounded pass applied, corners in loop order (plus and minus
// alternating, the entering cell first).
struct TPassMove {
  TMoveKind Kind;
  TCorner Corners[8];
  int CornerCount;
  int64_t Value;
};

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
  int RowCount;
  uint64_t Hash = 0;
  uint64_t Recent[RecentSize]{};  // mixed hashes, each in one slot by its value
};

class TRepeatedPasses {
public:
  // Passes are recorded from the first one whose occupied cells repeat those
  // of an earlier pass, and from this one at the latest.
  static constexpr int64_t FirstRecordedPass = 64;
  // The longest period that is found.
  static constexpr int MaxPeriod = 511;
  static constexpr int HistorySize = MaxPeriod + 1;
  // A period is looked for among the last this many passes with the same
  // occupied cells.
  static constexpr int MostRounds = 32;
  // The most rounds between two tries at a fast-forward that failed.
  static constexpr int MostTryGap = 1024;

  explicit TRepeatedPasses(const TModel& model);
  ~TRepeatedPasses();

  // Called before bounded pass `pass` is scanned, with plan indexing the
  // model and bucket its TOccupiedHash bucket. When the passes from here on
  // repeat a period recorded just before, applies as many whole periods as
  // repeat exactly to the model's amounts and returns the run: the caller
  // goes on with pass run.LastPass + 1, and its index and forest stay as they
  // are, since a run leaves the occupied cells as it found them. Otherwise
  // records the occupied cells before the pass and returns a run with
  // Repetitions 0. Fills run.Moves only when wantMoves.
  TRepeatedRun beforePass(TModel& model, const TPlanIndex& plan, int bucket, int64_t pass, bool wantMoves);

  // Records the move that the pass begun by the last beforePass applied.
  void afterMove(const TPassMove& move, int32_t theta);

private:
  struct TPass;
  struct TBucket;

  // bucket: that of the plan's occupied cells in LastSeen.
  int periodBefore(const TPlanIndex& plan, int bucket, int64_t pass) const;
  bool sameOccupied(const TPlanIndex& plan, int64_t pass) const;
  // What a period's moves shifted into each cell they touched, in sum. Only
  // the touched cells hold a value, so that a new drift needs no clearing of
  // the whole table; only those cells are read.
  struct TDrift {
    TIndexSet Touched[MaxSize + 1]{};
    int64_t At[MaxSize + 1][MaxSize + 1];
  };
  void addDrift(int64_t from, int64_t to, TDrift& drift) const;
  int64_t exactPeriods(const TModel& model, int64_t pass, int period, const TDrift& drift) const;
  TRepeatedRun skipPeriods(TModel& model, const TPlanIndex& plan, int bucket, int64_t pass, int period, int64_t periods,
                           const TDrift& drift, bool wantMoves);
  // Moves every cell that the drift's period touches by periods times its
  // drift.
  void applyPeriods(TModel& model, int64_t periods, const TDrift& drift) const;
  std::vector<TMove> periodMoves(const TModel& model, int64_t pass, int period) const;
  // sameBefore: the last earlier pass with the same occupied cells, or 0.
  void record(const TPlanIndex& plan, int bucket, int64_t pass, int64_t sameBefore);

  int RowCount;
  int64_t FirstPass = 0;                // the first pass the history holds; 0 while it holds none
  int64_t LastPass = 0;                 // the last one
  int64_t LastTry = 0;                  // the pass of the last try at a fast-forward that failed
  int TryRounds = 0;                    // the rounds of the shortest period from it to the next try
  int TryGap = 1;                       // the rounds to wait after the next try that fails
  std::unique_ptr<TPass[]> History;     // pass k in History[k % HistorySize]
  std::unique_ptr<TBucket[]> LastSeen;  // by hash of the occupied cells: the last passes with them
};

// The moves that scans chose, by the occupied cells of the plan they were
// chosen on. A bounded pass's move depends only on which cells are occupied,
// so a plan with the occupied cells of an earlier one takes that plan's move
// without a scan. Keeps the most recent moves of each hash bucket.
class TKnownMoves {
public:
  explicit TKnownMoves(const TModel& model) : RowCount(model.RowCount) {}
  ~TKnownMoves();

  // The move chosen on a plan with the occupied cells of plan, or nullptr;
  // bucket is the TOccupiedHash bucket of plan.
  const TPassMove* find(const TPlanIndex& plan, int bucket) const;
  // Returns the move as it is kept.
  const TPassMove* remember(const TPlanIndex& plan, int bucket, const TPassMove& move);

private:
  struct TEntry {
    TIndexSet Occupied[MaxSize + 1];
    TPassMove Move;
  };

  int RowCount;
  // Bucket b in Entries[b * Ways ..], its first Filled[b] entries in use,
  // newest first; made only once a move is remembered.
  std::unique_ptr<TEntry[]> Entries;
  std::vector<uint8_t> Filled;
};
