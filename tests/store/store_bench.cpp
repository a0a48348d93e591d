// Figures for the record store: the slot-table string pool against a hash-map
// interning baseline, and TMokDb's add, mark and pack on a table of ten fields.
// Run through scripts/bench-store (an optimised build without sanitizers).

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/db_mutex.h"
#include "store/mok_db.h"
#include "store/mok_fast_strings.h"

namespace {

// The printed tables spell out these counts as text, so a change here needs the same change there.
// kFieldCount must also match the number of values that ProcessRecords adds to each record.
constexpr int kTextCount = 1'000'000;
constexpr int kRecordCount = 10'000;
constexpr int kFieldCount = 10;

// ---- Realistic texts: few distinct values, skewed towards the common ones.

const char* const kCommonNames[] = {
    "svchost.exe",   "explorer.exe", "chrome.exe",  "firefox.exe",  "RuntimeBroker.exe", "dllhost.exe",
    "conhost.exe",   "notepad.exe",  "OUTLOOK.EXE", "WINWORD.EXE",  "EXCEL.EXE",         "Teams.exe",
    "msedge.exe",    "code.exe",     "devenv.exe",  "ctfmon.exe",   "SearchHost.exe",    "sihost.exe",
    "taskhostw.exe", "spoolsv.exe",  "audiodg.exe", "OneDrive.exe", "Spotify.exe",       "steam.exe",
    "java.exe",      "python.exe",   "node.exe",    "cmd.exe",      "powershell.exe",    "MsMpEng.exe"};

// Index into `count` values, the low ones far more often (a rough Zipf shape).
std::size_t Skewed(std::mt19937& random, std::size_t count) {
  // Cubing pulls the uniform number towards 0: with 300 values, u = 0.5 gives 0.125 * 300 = 37.5,
  // so index 37, and half of all draws fall at or below it. The min keeps a result rounded up to
  // count in range; count itself must be at least 1.
  const double u = std::uniform_real_distribution<double>(0.0, 1.0)(random);
  return std::min(count - 1, static_cast<std::size_t>(std::pow(u, 3.0) * static_cast<double>(count)));
}

std::vector<std::string> DistinctNames() {
  std::vector<std::string> names(std::begin(kCommonNames), std::end(kCommonNames));
  // Thirty common names come first and 270 generated ones follow, up to vendor_tool269.exe. The
  // order matters, because Skewed favours the front of the list.
  for (int i = 0; names.size() < 300; ++i) names.push_back("vendor_tool" + std::to_string(i) + ".exe");
  return names;
}

std::vector<std::string> DistinctPaths(const std::vector<std::string>& names) {
  std::vector<std::string> paths;
  for (std::size_t n = 0; n < names.size(); ++n) {
    paths.push_back("C:\\Windows\\System32\\" + names[n]);
    // Each name gets one to six vendor paths besides its system path, 4.5 paths on average, so 300
    // names make 1,350 distinct paths.
    for (std::size_t v = 0; v < 1 + n % 6; ++v)
      paths.push_back("C:\\Program Files (x86)\\Vendor " + std::to_string(v) + "\\Product " +
                      std::to_string(n) + "\\bin\\" + names[n]);
  }
  return paths;
}

std::vector<std::string> Draw(const std::vector<std::string>& distinct, unsigned seed) {
  // A fixed seed repeats the same sequence in each run, so that the pool and the baseline work on
  // the same texts and figures can be compared between runs.
  std::mt19937 random(seed);
  std::vector<std::string> texts;
  texts.reserve(kTextCount);
  for (int i = 0; i < kTextCount; ++i) texts.push_back(distinct[Skewed(random, distinct.size())]);
  return texts;
}

const std::vector<std::string>& Names() {
  static const std::vector<std::string> texts = Draw(DistinctNames(), 1);
  return texts;
}
// Skewed picks one of the first eight entries whenever u cubed is below 0.8, that is for u below
// about 0.928, so roughly 93% of the draws are "1".
const std::vector<std::string>& States() {
  // The stored state codes: almost every record holds "1".
  static const std::vector<std::string> texts = Draw({"1", "1", "1", "1", "1", "1", "1", "1", "2", "0"}, 2);
  return texts;
}
const std::vector<std::string>& Paths() {
  static const std::vector<std::string> texts = Draw(DistinctPaths(DistinctNames()), 3);
  return texts;
}

// ---- The baseline: interning through a hash map plus a list of entry numbers.

class HashMapStrings {
 public:
  int Add(const std::string& text) {
    // The proposed number is the next free position in texts_. When the text is already known
    // nothing is inserted and it->second is its earlier number: adding "a", "b", "a" stores the
    // numbers 0, 1, 0 but returns the indices 0, 1, 2.
    auto [it, inserted] = ids_.try_emplace(text, static_cast<int>(texts_.size()));
    if (inserted) texts_.push_back(&it->first);
    entries_.push_back(it->second);
    return static_cast<int>(entries_.size() - 1);
  }
  const std::string& Get(int index) const {
    if (index < 0 || index >= static_cast<int>(entries_.size())) throw std::out_of_range("index");
    // Two steps lead to the text: the item's entry gives the text number, and that number gives
    // the pointer to the shared string.
    return *texts_[static_cast<std::size_t>(entries_[static_cast<std::size_t>(index)])];
  }

 private:
  std::unordered_map<std::string, int> ids_;
  // Points at the keys in ids_, which owns the strings. A rehash does not move the map's nodes, so
  // the pointers hold while the map grows; erasing a key would leave one dangling.
  std::vector<const std::string*> texts_;
  std::vector<int> entries_;
};

template <class Strings>
void AddAll(benchmark::State& state, const std::vector<std::string>& texts) {
  for (auto _ : state) {
    // Built anew in each pass, so the figure covers growth from an empty list and the freeing of
    // it as well as the adding.
    Strings list;
    for (const std::string& text : texts) benchmark::DoNotOptimize(list.Add(text));
    benchmark::ClobberMemory();
  }
}

template <class Strings>
void GetAll(benchmark::State& state, const std::vector<std::string>& texts) {
  Strings list;
  for (const std::string& text : texts) list.Add(text);
  const int count = static_cast<int>(texts.size());
  for (auto _ : state) {
    std::size_t bytes = 0;
    // Summing the sizes makes each looked-up string count towards a result that the compiler has
    // to keep.
    for (int i = 0; i < count; ++i) bytes += list.Get(i).size();
    benchmark::DoNotOptimize(bytes);
  }
}

// ---- TMokDb with the ten fields of a suspended-process record.

std::string Hex(unsigned long long value, int width) {
  char buffer[32];
  // The width is a minimum filled with leading zeros, so Hex(599, 8) gives "00000257". Even the
  // largest 64-bit value needs only 16 digits and fits the buffer.
  std::snprintf(buffer, sizeof buffer, "%0*llX", width, value);
  return buffer;
}

std::vector<TStringList> ProcessRecords() {
  std::mt19937 random(4);
  const std::vector<std::string> names = DistinctNames();
  std::vector<TStringList> records(kRecordCount);
  for (int r = 0; r < kRecordCount; ++r) {
    const std::size_t n = Skewed(random, names.size());
    // The first 20 of the 300 names count as system programs. Because of the skew they make up
    // about 41% of the records, the cube root of 20/300, and these share their product,
    // description and company texts.
    const bool windows = n < 20;
    TStringList& values = records[static_cast<std::size_t>(r)];
    values.Add(names[n]);
    values.Add(windows ? "Microsoft\xAE Windows\xAE Operating System" : "Product " + std::to_string(n));
    values.Add("1");
    values.Add(Hex(random() % 600, 8));
    values.Add(Hex(1024 + random() % 400'000, 16));
    values.Add(Hex(2048 + random() % 800'000, 16));
    values.Add(windows ? "Host Process for Windows Services" : "Tool number " + std::to_string(n));
    values.Add(windows ? "Microsoft Corporation" : "Vendor " + std::to_string(n % 6));
    // Differs in each record, from "00000004" to "00009C40", so this column never reuses a text,
    // in contrast to the constant "1" above.
    values.Add(Hex(4 + 4 * static_cast<unsigned>(r), 8));
    values.Add((windows ? "C:\\Windows\\System32\\" : "C:\\Program Files\\Vendor\\bin\\") + names[n]);
  }
  return records;
}

const std::vector<TStringList>& Records() {
  static std::vector<TStringList> records = ProcessRecords();
  return records;
}

void Fill(TMokDb& db) {
  for (const TStringList& record : Records()) {
    // AddRecord takes a list it may extend, so it gets a copy and the shared records stay
    // unchanged. The copying is part of the time measured by DbAddRecords.
    TStringList values = record;
    db.AddRecord(values);
  }
}

std::vector<int> EveryOther() {
  // Gives 0, 2, 4 up to 9998: 5,000 records spread evenly, so that the gaps run through the whole
  // table.
  std::vector<int> indices;
  for (int r = 0; r < kRecordCount; r += 2) indices.push_back(r);
  return indices;
}

void DbCreateFields(benchmark::State& state) {
  for (auto _ : state) {
    // Only the first record of an empty store creates the ten fields, so each pass needs a new
    // store; its construction and destruction are timed too.
    TMokDb db(nullptr);
    TStringList values = Records().front();
    benchmark::DoNotOptimize(db.AddRecord(values));
  }
}

void DbAddRecords(benchmark::State& state) {
  for (auto _ : state) {
    TMokDb db(nullptr);
    Fill(db);
    benchmark::DoNotOptimize(db.RecordCount());
  }
}

void DbMarkDeletedHalf(benchmark::State& state) {
  const std::vector<int> half = EveryOther();
  for (auto _ : state) {
    state.PauseTiming();
    // Marking changes the store, so each pass needs a freshly filled one. Holding it by pointer
    // lets reset destroy it while the clock is stopped, which a plain local would not allow.
    auto db = std::make_unique<TMokDb>(nullptr);
    Fill(*db);
    state.ResumeTiming();
    db->MarkDeleted(half);
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
}

void DbPackHalf(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto db = std::make_unique<TMokDb>(nullptr);
    Fill(*db);
    db->MarkDeleted(EveryOther());
    state.ResumeTiming();
    db->Pack();
    state.PauseTiming();
    // A run with the wrong count is flagged as an error, and FigureReporter leaves such runs out
    // of its figures.
    if (db->RecordCount() != kRecordCount / 2) state.SkipWithError("Pack left marked records");
    db.reset();
    state.ResumeTiming();
  }
}

// Packing one record at a time (look up the next marker, delete it from every
// column): the cost Pack avoids.
void OneByOnePackHalf(benchmark::State& state) {
  const std::string marker(TMokDb::DeletedMarker);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<TMokFastStrings>> columns;
    for (int f = 0; f < kFieldCount; ++f) {
      columns.push_back(std::make_unique<TMokFastStrings>());
      // Builds the ten columns directly, without TMokDb, so that only the string lists' own
      // look-up and deletion are timed.
      for (const TStringList& record : Records()) columns.back()->Add(record[f]);
    }
    for (int r : EveryOther()) columns[0]->Put(r, marker);
    state.ResumeTiming();
    // Each pass deletes the found index from all ten columns, which keeps the rows aligned, and
    // removes one marker, which brings the loop to its end. Half of the records means 5,000
    // look-ups and 50,000 single deletions.
    for (int i; (i = columns[0]->IndexOf(marker)) != -1;)
      for (auto& column : columns) column->Delete(i);
    state.PauseTiming();
    columns.clear();
    state.ResumeTiming();
  }
}

// ---- Collecting the figures for the ratio table.

class FigureReporter : public benchmark::ConsoleReporter {
 public:
  // Collects the figures on the way and then hands the runs to the base class, so the usual
  // console output still appears.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      // The adjusted time is per iteration in the run's own unit, and the multiplier is the number
      // of such units in a second: 12 ms becomes 12 / 1000 = 0.012 s.
      const double seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      // With repetitions the median aggregate is the figure; a single run stands for itself.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        medians_[run.run_name.function_name] = seconds;
      else if (run.run_type == Run::RT_Iteration)
        seconds_[run.run_name.function_name].push_back(seconds);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Median CPU seconds per iteration over the repetitions; NaN when it did not run.
  double Median(const std::string& name) const {
    // The library's own median wins over the collected runs. Names are looked up without the
    // suffixes that the library adds for settings such as a fixed iteration count.
    if (auto median = medians_.find(name); median != medians_.end()) return median->second;
    auto found = seconds_.find(name);
    if (found == seconds_.end()) return std::nan("");
    std::vector<double> values = found->second;
    std::sort(values.begin(), values.end());
    // An entry exists only once a value was pushed, so the list is not empty here. For an even
    // count this takes the upper middle value, the third of four.
    return values[values.size() / 2];
  }

 private:
  std::map<std::string, std::vector<double>> seconds_;
  std::map<std::string, double> medians_;
};

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// Resident bytes of the whole process: the slot tables live on pages of their own
// and cost only what was touched, which the heap figure does not show.
std::size_t ResidentBytes() {
  unsigned long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    // The second number is the resident size in pages. If the file cannot be opened or read the
    // result is 0.
    if (std::fscanf(statm, "%lu %lu", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void PrintMemoryFigures() {
  const std::size_t start = HeapInUse();
  const std::size_t startResident = ResidentBytes();
  auto db = std::make_unique<TMokDb>(nullptr);
  TStringList first = Records().front();
  db->AddRecord(first);
  const std::size_t oneRecord = HeapInUse();
  const std::size_t oneRecordResident = ResidentBytes();
  // Starts at 1 because record 0 is already in. The growth from here on is divided by 9,999
  // records, which keeps the fixed cost of creating the fields out of the figure per record.
  for (std::size_t r = 1; r < Records().size(); ++r) {
    TStringList values = Records()[r];
    db->AddRecord(values);
  }
  const std::size_t full = HeapInUse();
  // Freed before the next starting point is taken; releasing it later would be subtracted from the
  // memory of the rows.
  db.reset();

  const std::size_t rowsStart = HeapInUse();
  std::vector<std::vector<std::string>> rows;
  for (const TStringList& record : Records()) {
    std::vector<std::string> row;
    for (int f = 0; f < record.Count(); ++f) row.push_back(record[f]);
    rows.push_back(std::move(row));
  }
  const std::size_t rowsFull = HeapInUse();

  const double perRecord = static_cast<double>(full - oneRecord) / (kRecordCount - 1);
  const double perRow = static_cast<double>(rowsFull - rowsStart) / kRecordCount;
  std::printf("| Memory per record, TMokDb (10 fields, 10,000 records) | %.0f bytes |\n", perRecord);
  std::printf("| Memory per record, rows of 10 std::string (comparison) | %.0f bytes (pool/rows %.2f) |\n",
              perRow, perRecord / perRow);
  std::printf("| Fixed memory of a 10-field store after its first record: heap | %.1f KiB |\n",
              static_cast<double>(oneRecord - start) / 1024.0);
  std::printf("| The same, resident (12 slot tables of 1 MiB on zero pages, heap included) | %.1f KiB |\n",
              static_cast<double>(oneRecordResident - startResident) / 1024.0);
}

void Register(const char* name, void (*function)(benchmark::State&), int iterations) {
  auto* benchmark = benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond);
  // With 0 the library chooses the count by itself. It goes by timed work alone, so benchmarks
  // with long untimed set-up get a fixed count to keep the total run short.
  if (iterations > 0) benchmark->Iterations(iterations);
}

}  // namespace

int main(int argc, char** argv) {
  DbMutexLifetime dbMutex;  // stores run under the lock, as in the program
  // Keep freed memory in the process: otherwise each iteration's fresh list
  // pays for the kernel clearing pages that the previous one gave back, which
  // says more about the allocator's trimming than about the structures.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  // Holds functions rather than texts, so each set is built when the loop below first calls it,
  // before any benchmark runs.
  const struct {
    const char* kind;
    const std::vector<std::string>& (*texts)();
  } kinds[] = {{"names", Names}, {"states", States}, {"paths", Paths}};
  for (const auto& kind : kinds) {
    const std::vector<std::string>& texts = kind.texts();
    const std::string k = kind.kind;
    benchmark::RegisterBenchmark(("Add/pool/" + k).c_str(), AddAll<TMokFastStrings>, texts)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Add/baseline/" + k).c_str(), AddAll<HashMapStrings>, texts)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Get/pool/" + k).c_str(), GetAll<TMokFastStrings>, texts)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Get/baseline/" + k).c_str(), GetAll<HashMapStrings>, texts)
        ->Unit(benchmark::kMillisecond);
  }
  Register("Db/CreateFields", DbCreateFields, 0);
  Register("Db/AddRecords", DbAddRecords, 0);
  Register("Db/MarkDeletedHalf", DbMarkDeletedHalf, 40);
  Register("Db/PackHalf", DbPackHalf, 40);
  Register("Db/OneByOnePackHalf", OneByOnePackHalf, 3);

  // Reads the command-line flags, so it has to come before the run. The figures below exist only
  // after the run has filled the reporter.
  benchmark::Initialize(&argc, argv);
  FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // Benchmarks that a filter left out give NaN, which then shows in the table in place of a
  // figure.
  auto ms = [&](const std::string& name) { return reporter.Median(name) * 1000.0; };
  std::printf("\n| Figure (median CPU time) | Result |\n|---|---|\n");
  for (const char* op : {"Add", "Get"})
    for (const auto& kind : kinds) {
      // These names must be spelled exactly as in the registration above, since the reporter finds
      // its figures by them. A ratio below 1 means that the slot table was faster.
      const std::string pool = std::string(op) + "/pool/" + kind.kind;
      const std::string base = std::string(op) + "/baseline/" + kind.kind;
      std::printf("| %s of 1,000,000 %s: slot table / hash-map baseline | %.2f (%.2f ms vs %.2f ms) |\n", op,
                  kind.kind, ms(pool) / ms(base), ms(pool), ms(base));
    }
  std::printf("| TMokDb: first record of an empty store (creates 10 fields) | %.2f ms |\n",
              ms("Db/CreateFields"));
  // Milliseconds times 1,000 give microseconds for the whole fill, and the division spreads them
  // over the records: 20 ms would be 2 us each.
  std::printf("| TMokDb: 10,000 AddRecords of 10 fields (new store) | %.1f ms (%.2f us per record) |\n",
              ms("Db/AddRecords"), ms("Db/AddRecords") * 1000.0 / kRecordCount);
  std::printf("| TMokDb: MarkDeleted of 5,000 of 10,000 records | %.2f ms |\n", ms("Db/MarkDeletedHalf"));
  std::printf("| TMokDb: Pack of 5,000 of 10,000 records | %.2f ms (one at a time: %.0f ms, ratio %.4f) |\n",
              ms("Db/PackHalf"), ms("Db/OneByOnePackHalf"), ms("Db/PackHalf") / ms("Db/OneByOnePackHalf"));
  PrintMemoryFigures();
  return 0;
}
