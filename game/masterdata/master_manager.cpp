/*
 * Fills the game's configuration registry and answers lookups on it. load() queues one job a table
 * in a FileLoader, whose run() reads the texts, then parses them, makes the records and files them
 * on a worker pool; a job keeps its failure, and the first one in load order is raised at the end.
 * A failed load empties the registry again, while a good one adds the sword unlock list and the
 * property totals before loaded_ is set. Getters lend pointers to records the dictionaries own, so
 * callers must not keep them across another load().
 */
#include "game/masterdata/master_manager.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/worker_pool.hpp"
#include "engine/log/log.hpp"
#include "engine/resources/json_value.hpp"
#include "game/masterdata/config_reader.hpp"
#include "game/shell/common_util.hpp"

namespace {

// A broken file: the one line that names file, row and key.
struct LoadFailure {
  // Complete but for the prefix that load() puts in front. LoadFailure does not derive from
  // std::exception, so a handler for that type does not take it.
  std::string line;
};

// One entry of the fixed list that load() copies into MstSwordUnlockDict.
struct SwordUnlock {
  int32_t sword;
  int32_t mapIndex;
};
// Sword 4, for example, answers 50. Sword 1 has a real 0, which is why getSwordUnlockLevel() uses
// -1 and not 0 for a sword that is not listed.
constexpr std::array<SwordUnlock, 8> kSwordUnlock = {{
    {1, 0},
    {2, 5},
    {3, 20},
    {4, 50},
    {5, 100},
    {6, 300},
    {7, 1000},
    {8, 2000},
}};

// The file numbers start at 2, so they are one ahead of the quality: quality 1 takes the image
// ending in 2, quality 4 the one ending in 5, and qualities 5 to 7 the one ending in 6.
constexpr std::array<const char*, 5> kItemQualityPath = {
    "Images/glimmer_fall/ui/common_icon_bg_l_2", "Images/glimmer_fall/ui/common_icon_bg_l_3",
    "Images/glimmer_fall/ui/common_icon_bg_l_4", "Images/glimmer_fall/ui/common_icon_bg_l_5",
    "Images/glimmer_fall/ui/common_icon_bg_l_6"};
constexpr std::array<const char*, 5> kFrameQualityPath = {
    "Images/amber_peak/ui/quality_1", "Images/amber_peak/ui/quality_2", "Images/amber_peak/ui/quality_3",
    "Images/amber_peak/ui/quality_4", "Images/amber_peak/ui/quality_5"};

// Qualities 1..4 have their own frame, 5..7 share the fifth, others take the first.
std::string qualityPath(const std::array<const char*, 5>& table, int32_t quality) {
  // The table counts from 0, so quality 3 reads table[2]. Together with the next two lines this
  // keeps any number inside the five entries: 6 reads table[4], while 0, -1 and 8 read table[0].
  if (quality >= 1 && quality <= 4) return table[quality - 1];
  if (quality >= 5 && quality <= 7) return table[4];
  return table[0];
}

// Turns the dictionary's shared pointer into a borrowed one, with null for an id that is not
// there. The caller gets no share in the record's lifetime.
template <class T>
const T* findIn(const MasterManager::Dict<T>& dict, int32_t id) {
  const auto* p = dict.find(id);
  return p ? p->get() : nullptr;
}

// Files a record under a key that must be new. The check comes before set(), so the earlier record
// stays in place, and the error carries only the key name; TableJob code adds file and row. A
// second id 12 in row 7 of MstItem ends up as: Config/MstItemConfig row 7 key "id": duplicate id
// 12.
template <class K, class T>
void addUnique(eng::OrderedMap<K, std::shared_ptr<const T>>& dict, const K& key,
               const std::shared_ptr<const T>& rec, const char* keyName) {
  if (dict.contains(key)) {
    std::string shown;
    // Chosen at compile time because std::to_string() has no form for a string; the quotes make
    // blanks in a name visible.
    if constexpr (std::is_same_v<K, std::string>)
      shown = "\"" + key + "\"";
    else
      shown = std::to_string(key);
    throw ConfigError(keyName, "duplicate " + std::string(keyName) + " " + shown);
  }
  dict.set(key, rec);
}

// Throws a type that the ConfigError handlers below do not catch, so a finished line passes
// through them unchanged.
[[noreturn]] void fail(std::string line) { throw LoadFailure{std::move(line)}; }

// A worker's parsed document, reused from file to file.
struct Reader {
  eng::JsonDocument doc;
};

// One table file. read() takes its text from the source; build() parses it,
// makes its records (in chunks of rows, a loop of the pool that idle threads
// take a share of) and adds them to the table's own dictionaries. All of it
// runs on any thread: no two tables share a dictionary, and nothing else
// shared is touched but the source. raise() then reports the file's first
// error, on the loading thread and in file order.
class TableJob {
 public:
  // Jobs are owned and destroyed through TableJob pointers, so the destructor must be virtual for
  // the typed members to be released.
  virtual ~TableJob() = default;
  virtual void read() = 0;
  // The text's size, so that the largest files are built first.
  virtual size_t textSize() const = 0;
  // Returns once every row is made and added.
  virtual void build(Reader& reader, eng::WorkerPool& pool) = 0;
  // To be called after build() has returned; it does nothing for a table that loaded well.
  virtual void raise() = 0;
};

// T is the record type, constructed from one JSON row. File puts a finished record into the
// dictionaries and Reserve is told the row count beforehand, so this class knows nothing of the
// dictionaries themselves.
template <class T, class File, class Reserve>
class TypedTableJob final : public TableJob {
 public:
  TypedTableJob(const ConfigTextSource& source, bool refuseEmpty, const std::string& name, File file,
                Reserve reserve)
      : source_(source),
        refuseEmpty_(refuseEmpty),
        path_("Config/" + name + "Config"),
        file_(std::move(file)),
        reserve_(std::move(reserve)) {}

  // Keeps two outcomes apart: a source that answers false leaves found_ false, which parse()
  // reports as a missing file, while a source that throws has its exception kept as it is. Either
  // way the other tables go on.
  void read() override {
    try {
      found_ = source_(path_, text_);
    } catch (...) {
      failure_ = std::current_exception();
    }
  }
  // Meaningful only between read() and build(), because parse() moves the text out. run()
  // therefore sorts the jobs before the first build starts.
  size_t textSize() const override { return text_.size(); }

  // Records are kept up to the first broken row and added before its failure
  // is kept, so that the error reported is the one a load row by row meets
  // first (a duplicate id in an earlier row, say).
  void build(Reader& reader, eng::WorkerPool& pool) override {
    // After a failed read, parsing is skipped; add() then finds neither a row count nor records
    // and leaves the dictionaries alone.
    if (!failure_) parse(reader);
    // The chunk count is rounded up: 130 rows give (130 + 63) / 64 = 3 chunks, holding 64, 64 and
    // 2 rows.
    if (!failure_ && !rows_.empty()) {
      try {
        // The document outlives the loop: the rows point into it.
        pool.forEach((rows_.size() + kChunkRows - 1) / kChunkRows,
                     [this](size_t chunk, size_t) { makeChunk(chunk); });
      } catch (...) {
        // The first broken chunk's: every row before its broken one is made.
        records_.resize(
            static_cast<size_t>(std::find(records_.begin(), records_.end(), nullptr) - records_.begin()));
        failure_ = std::current_exception();
      }
    }
    // Runs after a failure as well, since the rows kept before the broken one can still hold an
    // error of their own.
    try {
      add();
    } catch (...) {
      // Replaces a failure kept while making rows. add() sees only the rows before the broken one,
      // so a duplicate id it finds lies earlier in the file: with row 90 broken and row 40 a
      // duplicate, row 40 is reported.
      failure_ = std::current_exception();
    }
    // The rows refer to the reader's document, which the next table on this reader will reuse, so
    // they are dropped before build() returns.
    rows_.clear();
  }

  void raise() override {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  // Used both for counting the chunks and for finding a chunk's first row, so the two must keep
  // taking it from here.
  static constexpr size_t kChunkRows = 64;

  // Turns the text into a list of rows and keeps a failure instead of throwing it. The checks go
  // from outside in: file present, valid JSON, an array at the root, then the number of rows.
  void parse(Reader& reader) {
    try {
      std::string text = std::move(text_);
      if (!found_) fail(path_ + ": file missing");
      if (!reader.doc.parseInPlace(text)) fail(path_ + ": not valid JSON: " + reader.doc.error());
      eng::JsonValue root = reader.doc.root();
      if (!root.isArray())
        fail(path_ + ": expected an array of rows, found " + eng::jsonKindName(root.kind()));
      // Set only once the root has proved to be an array; an unset count tells add() that there is
      // no table to make room for.
      rowCount_ = root.size();
      // Without refuseEmpty_ an array with no rows is accepted and leaves the table empty.
      if (refuseEmpty_ && *rowCount_ == 0) fail(path_ + ": 0 rows, expected at least 1");
      rows_.reserve(*rowCount_);
      for (eng::JsonValue row : root.elements()) rows_.push_back(row);
      // Makes one null slot a row at full size up front. Chunks can then write to their own
      // indexes at the same time without a lock or a reallocation, and a slot still null marks a
      // row that was not made.
      records_.resize(rows_.size());
    } catch (...) {
      failure_ = std::current_exception();
    }
  }

  // Stops at the chunk's first broken row.
  void makeChunk(size_t c) {
    // The last chunk may be short: with 130 rows, chunk 2 starts at row 128 and ends at min(130,
    // 192) = 130.
    const size_t end = std::min(rows_.size(), (c + 1) * kChunkRows);
    for (size_t r = c * kChunkRows; r < end; ++r) {
      const eng::JsonValue& row = rows_[r];
      if (!row.isObject()) fail(where(r) + ": expected an object, found " + eng::jsonKindName(row.kind()));
      try {
        // The constructor knows only the row, so a ConfigError from it names the key alone; the
        // handler below adds the file and the row index.
        records_[r] = std::make_shared<const T>(row);
      } catch (const ConfigError& e) {
        fail(where(r) + " key \"" + e.key() + "\": " + e.problem());
      }
    }
  }

  // Files the records one after another in file order, once the chunks are done. This keeps the
  // dictionaries free of locks and makes the later of two equal ids the one that is reported.
  void add() {
    if (rowCount_) reserve_(*rowCount_);
    // Moved into a local, so that the job's own references end with this call and the dictionaries
    // are left as the owners.
    std::vector<std::shared_ptr<const T>> records = std::move(records_);
    for (size_t index = 0; index < records.size(); ++index) {
      try {
        // Records are cut only at the end after a failure, so the index here is still the row's
        // index in the file.
        file_(records[index]);
      } catch (const ConfigError& e) {
        fail(where(index) + " key \"" + e.key() + "\": " + e.problem());
      }
    }
  }

  // The row's place is spelled out only when it is wrong.
  std::string where(size_t row) const { return path_ + " row " + std::to_string(row); }

  // Held by reference: the source must outlive the job, and different jobs may call it from
  // several threads at once.
  const ConfigTextSource& source_;
  const bool refuseEmpty_;
  const std::string path_;
  File file_;
  Reserve reserve_;
  bool found_ = false;
  std::string text_;
  std::optional<size_t> rowCount_;
  std::vector<eng::JsonValue> rows_;
  std::vector<std::shared_ptr<const T>> records_;
  // Null while the table is good. It is written on a pool thread and read by raise() after the
  // builds are over.
  std::exception_ptr failure_;
};

// Collects the tables in load order, builds them on up to kMaxThreads threads
// (the calling one included), then reports the first error in that order.
class FileLoader {
 public:
  FileLoader(const ConfigTextSource& source, bool refuseEmpty) : source_(source), refuseEmpty_(refuseEmpty) {}

  // Reads "Config/<name>Config" and hands each row's record to `file`, after
  // telling `reserve` how many rows there are.
  template <class T, class File, class Reserve = void (*)(size_t)>
  void load(
      const std::string& name, File&& file, Reserve&& reserve = [](size_t) {}) {
    // Only queues the job; nothing is read before run(). The decayed types make the job store the
    // callables by value, since the lambdas passed in are temporaries that are gone by then.
    jobs_.push_back(std::make_unique<TypedTableJob<T, std::decay_t<File>, std::decay_t<Reserve>>>(
        source_, refuseEmpty_, name, std::forward<File>(file), std::forward<Reserve>(reserve)));
  }

  // Throws LoadFailure for the first broken file in load order.
  void run() {
    // No pool is set up when there is nothing to load.
    if (jobs_.empty()) return;
    eng::WorkerPool pool(kMaxThreads);
    // Texts are read first, then tables built largest text first. A thread
    // joins for every kBytesPerWorker of text read, so that a small data set
    // is read and built on this thread alone.
    std::atomic<size_t> bytesRead{0};
    // Reads may finish in any order; each one writes only to its own job, and the shared byte
    // count is atomic.
    pool.forEach(jobs_.size(), [&](size_t i, size_t) {
      jobs_[i]->read();
      const size_t size = jobs_[i]->textSize();
      // fetch_add() returns the old total, so the own size is added again to get the new one. With
      // 300 KB read so far this asks for 1 + 307200 / 131072 = 3 threads. Relaxed order is enough
      // because the count guards no other data.
      pool.allowThreads(1 + (bytesRead.fetch_add(size, std::memory_order_relaxed) + size) / kBytesPerWorker);
    });
    std::vector<TableJob*> byCost;
    // Sorting a second list of borrowed pointers leaves jobs_ in load order, which the reporting
    // below depends on.
    for (auto& job : jobs_) byCost.push_back(job.get());
    // A large table started last would keep one thread busy after the others had finished. The
    // stable sort leaves texts of equal size in load order.
    std::stable_sort(byCost.begin(), byCost.end(),
                     [](const TableJob* a, const TableJob* b) { return a->textSize() > b->textSize(); });
    // One reader for each slot the pool can hand out, so that threads with different slots do not
    // parse into the same document.
    std::vector<Reader> readers(pool.threadLimit());
    pool.forEach(byCost.size(), [&](size_t i, size_t slot) { byCost[i]->build(readers[slot], pool); });
    // Comes after all builds, so the file reported depends on load order and not on which thread
    // failed first.
    for (auto& job : jobs_) job->raise();
  }

 private:
  static constexpr size_t kMaxThreads = 8;
  // Below this much text per thread, starting one costs more than it saves.
  static constexpr size_t kBytesPerWorker = 128 * 1024;

  const ConfigTextSource& source_;
  const bool refuseEmpty_;
  // The order is the load order and decides which failure is reported.
  std::vector<std::unique_ptr<TableJob>> jobs_;
};

}  // namespace

// Start-up passes EmptyTables::Refused, so a single file holding an empty array fails the whole
// load. No error string is asked for, because load() logs the line itself.
void MasterManager::Init() {
  eng::Log::info("MasterManager init");
  // On failure the error line is out and isLoaded() says so; the start-up
  // ends the run from there. Exiting here, inside a frame, would tear down
  // the registry under the scenes that still use it.
  load(&readConfigText, nullptr, EmptyTables::Refused);
}

// Run before a load and again after a failed one, so that no part of a data set stays behind. A
// new dictionary has to be listed here; otherwise its old ids would be reported as duplicates by
// the next load.
void MasterManager::clearAll() {
  uiConfigDict.clear();
  MstItemDict.clear();
  MstLevelDict.clear();
  MstAccumulativeAdvertiseDict.clear();
  MstArtifactDict.clear();
  MstChallengeDict.clear();
  MstGoldFingerDict.clear();
  MstLotteryDict.clear();
  MstLotteryDictByGroup.clear();
  MstMapDict.clear();
  MstMonsterRecordDict.clear();
  MstMonsterRecordDictByType.clear();
  MstOnlineRewardDict.clear();
  MstParamDict.clear();
  MstRoleFormDict.clear();
  MstRoleStarDict.clear();
  MstRoleTalentDict.clear();
  MstShopDict.clear();
  MstPropertyShopDict.clear();
  MstSignDict.clear();
  MstSkillDict.clear();
  MstSkillUpgradeDict.clear();
  MstSkillStarDict.clear();
  MstSwordStarDict.clear();
  MstTalentDict.clear();
  MstTalentDictByGroup.clear();
  MstTaskDict.clear();
  MstTaskDictByType.clear();
  MstTowerDict.clear();
  MstEquipDropDict.clear();
  MstEquipBaseDict.clear();
  MstEquipBaseDictByLevel.clear();
  MstEquipFirstNameDict.clear();
  MstEquipModelDict.clear();
  MstEquipWordDict.clear();
  MstEquipPropertyDict.clear();
  MstEquipPropertyDictByLevel.clear();
  MstEquipUpgradeDict.clear();
  MstLevelNameDict.clear();
  MstEquipLevelDict.clear();
  MstSwordAdvanceDict.clear();
  MstRolePropertyDict.clear();
  MstLotteryLevelDict.clear();
  MstChipUpgradeDict.clear();
  MstAncientWeaponDict.clear();
  MstAncientClothDict.clear();
  MstSpiritTalentDict.clear();
  MstSpiritTalentPointDict.clear();
  MstBulletDict.clear();
  MstTimeSystemDict.clear();
  MstAdvertisePropertyDict.clear();
  MstSwordDict.clear();
  MstSwordUnlockDict.clear();
  MstCollectDictByType.clear();
  // The totals are derived from the tables above and must not outlive them.
  for (MstPropertyTrack& t : collectTotals) t.clear();
  timeSystemTotals.clear();
  advertisePropertyTotals.clear();
}

// Hands the property tracks their rows as pairs of a level or id and the properties that count
// there. The pointers lead into records owned by the dictionaries, so this must follow a complete
// load.
void MasterManager::buildPropertyTotals() {
  using Rows = std::vector<std::pair<int32_t, std::vector<const MstProperty*>>>;
  // Only collect types 1 and 2 have a track. Rows of another type can still be found with
  // getCollect() but enter no total.
  for (int32_t type = 1; type <= 2; ++type) {
    Rows rows;
    if (const Dict<MstCollect>* byLevel = MstCollectDictByType.find(type)) {
      rows.reserve(byLevel->size());
      for (const auto& [level, rec] : *byLevel)
        rows.push_back({level, {&rec->base_property_1, &rec->base_property_2, &rec->base_property_3}});
    }
    // Types count from 1 and tracks from 0, so type 2 fills collectTotals[1]. A type without rows
    // still builds its track, from an empty list.
    collectTotals[type - 1].build(std::move(rows), true);
  }
  Rows time;
  time.reserve(MstTimeSystemDict.size());
  // Here a row brings one property and is placed by its id, where a collect row brings three and
  // is placed by its level.
  for (const auto& [id, rec] : MstTimeSystemDict) time.push_back({id, {&rec->property}});
  timeSystemTotals.build(std::move(time), false);
  Rows advertise;
  advertise.reserve(MstAdvertisePropertyDict.size());
  for (const auto& [id, rec] : MstAdvertisePropertyDict) advertise.push_back({id, {&rec->property}});
  advertisePropertyTotals.build(std::move(advertise), false);
}

// Replaces the whole registry from `source`. The answer is true with all tables filled, or false
// with them empty when a file is broken; the line is then logged and also put into `error` unless
// that is null. Records obtained earlier must not be used once this is called.
bool MasterManager::load(const ConfigTextSource& source, std::string* error, EmptyTables emptyTables) {
  clearAll();
  // Reset at once, so that the flag does not claim loaded data while the tables are empty or half
  // filled.
  loaded_ = false;
  FileLoader f(source, emptyTables == EmptyTables::Refused);

  // A flat table keyed by id.
  auto flat = [&f](const std::string& name, auto& dict) {
    using Rec = typename std::remove_cv_t<
        typename std::remove_reference_t<decltype(dict)>::value_type::second_type::element_type>;
    // The record type is taken from the dictionary's own value type with the const removed, so a
    // call names just the file and the dictionary. The dictionary is captured by reference and
    // filled later, during run().
    f.load<Rec>(
        name, [&dict](const std::shared_ptr<const Rec>& rec) { addUnique(dict, rec->id, rec, "id"); },
        [&dict](size_t rows) { dict.reserve(rows); });
  };

  try {
    // The one table keyed by a text: a repeated name is refused like a repeated id elsewhere.
    f.load<UIConfig>("GameUI", [this](const std::shared_ptr<const UIConfig>& rec) {
      addUnique(uiConfigDict, rec->name, rec, "name");
    });
    // From here on the order of the calls sets which of several broken files is reported, not the
    // order in which they are built.
    flat("MstItem", MstItemDict);
    flat("MstLevel", MstLevelDict);
    flat("MstAccumulativeAdvertise", MstAccumulativeAdvertiseDict);
    flat("MstArtifact", MstArtifactDict);
    flat("MstChallenge", MstChallengeDict);
    flat("MstGoldFinger", MstGoldFingerDict);
    f.load<MstLottery>(
        "MstLottery",
        [this](const std::shared_ptr<const MstLottery>& rec) {
          addUnique(MstLotteryDict, rec->id, rec, "id");
          // The same record is shared by both dictionaries. The path is group, then lib_type, then
          // id, as getLotteryArrayByGroup() walks it.
          MstLotteryDictByGroup[rec->group][rec->lib_type].set(rec->id, rec);
        },
        [this](size_t rows) { MstLotteryDict.reserve(rows); });
    flat("MstMap", MstMapDict);
    f.load<MstMonsterRecord>("MstMonsterRecord", [this](const std::shared_ptr<const MstMonsterRecord>& rec) {
      addUnique(MstMonsterRecordDict, rec->id, rec, "id");
      // The duplicate check covers the id alone; this second index by monster and level is filled
      // with a plain set().
      MstMonsterRecordDictByType[rec->monster_id].set(rec->level, rec);
    });
    flat("MstOnlineReward", MstOnlineRewardDict);
    flat("MstParam", MstParamDict);
    flat("MstRoleForm", MstRoleFormDict);
    flat("MstRoleStar", MstRoleStarDict);
    flat("MstRoleTalent", MstRoleTalentDict);
    flat("MstShop", MstShopDict);
    flat("MstPropertyShop", MstPropertyShopDict);
    flat("MstSign", MstSignDict);
    flat("MstSkill", MstSkillDict);
    flat("MstSkillUpgrade", MstSkillUpgradeDict);
    flat("MstSkillStar", MstSkillStarDict);
    flat("MstSwordStar", MstSwordStarDict);
    flat("MstSwordAdvance", MstSwordAdvanceDict);
    f.load<MstTalent>("MstTalent", [this](const std::shared_ptr<const MstTalent>& rec) {
      addUnique(MstTalentDict, rec->id, rec, "id");
      // The nesting has to match getTalentByGroup(): group, then floor, then pos.
      MstTalentDictByGroup[rec->group][rec->floor].set(rec->pos, rec);
    });
    f.load<MstTask>("MstTask", [this](const std::shared_ptr<const MstTask>& rec) {
      addUnique(MstTaskDict, rec->id, rec, "id");
      // Grouped by finish_type only; a search by task_type goes through the whole table instead.
      MstTaskDictByType[rec->finish_type].set(rec->id, rec);
    });
    flat("MstTower", MstTowerDict);
    flat("MstEquipDrop", MstEquipDropDict);
    f.load<MstEquipBase>(
        "MstEquipBase",
        [this](const std::shared_ptr<const MstEquipBase>& rec) {
          addUnique(MstEquipBaseDict, rec->id, rec, "id");
          // The outer key is the level and the inner one the quality, the order getEquipBase()
          // looks them up in.
          MstEquipBaseDictByLevel[rec->level].set(rec->quality, rec);
        },
        [this](size_t rows) { MstEquipBaseDict.reserve(rows); });
    flat("MstEquipFirstName", MstEquipFirstNameDict);
    flat("MstEquipModel", MstEquipModelDict);
    flat("MstEquipWord", MstEquipWordDict);
    f.load<MstEquipProperty>(
        "MstEquipProperty",
        [this](const std::shared_ptr<const MstEquipProperty>& rec) {
          addUnique(MstEquipPropertyDict, rec->id, rec, "id");
          // The outer key is word_id and the level comes second, although the name mentions only
          // the level.
          MstEquipPropertyDictByLevel[rec->word_id].set(rec->level, rec);
        },
        [this](size_t rows) { MstEquipPropertyDict.reserve(rows); });
    flat("MstEquipUpgrade", MstEquipUpgradeDict);
    flat("MstLevelName", MstLevelNameDict);
    flat("MstEquipLevel", MstEquipLevelDict);
    flat("MstRoleProperty", MstRolePropertyDict);
    flat("MstLotteryLevel", MstLotteryLevelDict);
    flat("MstChipUpgrade", MstChipUpgradeDict);
    flat("MstAncientWeapon", MstAncientWeaponDict);
    flat("MstAncientCloth", MstAncientClothDict);
    flat("MstSpiritTalent", MstSpiritTalentDict);
    flat("MstSpiritTalentPoint", MstSpiritTalentPointDict);
    flat("MstTimeSystem", MstTimeSystemDict);
    flat("MstAdvertiseProperty", MstAdvertisePropertyDict);
    flat("MstBullet", MstBulletDict);
    flat("MstSword", MstSwordDict);
    // No flat table: rows are keyed by (type, level) only.
    f.load<MstCollect>("MstCollect", [this](const std::shared_ptr<const MstCollect>& rec) {
      MstCollectDictByType[rec->type].set(rec->level, rec);
    });
    // Nothing was read up to here. The lambdas refer to the dictionaries and the jobs to `source`,
    // so the run has to finish inside this function.
    f.run();
  } catch (const LoadFailure& failure) {
    // Tables that loaded well are dropped too. The builds are over when run() throws, so no job is
    // still writing to them.
    clearAll();
    std::string line = "MasterManager config error: " + failure.line;
    eng::Log::error(line);
    // The line is moved out only after it has been logged.
    if (error) *error = std::move(line);
    return false;
  }

  // This table comes from the list in the code, not from a file, but clearAll() empties it as
  // well, so it is filled again on each good load.
  for (const SwordUnlock& u : kSwordUnlock) MstSwordUnlockDict.set(u.sword, u.mapIndex);
  buildPropertyTotals();
  // Set last, once the totals are built, so that the flag stands for the complete registry.
  loaded_ = true;
  return true;
}

// ---- lookups by id ----

const MstItem* MasterManager::getItem(int32_t id) const { return findIn(MstItemDict, id); }
// The getters by id share one rule: null when the table has no such id, which includes the time
// before a good load, so callers have to test the answer.
const MstLevel* MasterManager::getLevel(int32_t id) const { return findIn(MstLevelDict, id); }
const MstAccumulativeAdvertise* MasterManager::getAccumulativeAdvertise(int32_t id) const {
  return findIn(MstAccumulativeAdvertiseDict, id);
}
const MstArtifact* MasterManager::getArtifact(int32_t id) const { return findIn(MstArtifactDict, id); }
const MstChallenge* MasterManager::getChallenge(int32_t id) const { return findIn(MstChallengeDict, id); }
const MstGoldFinger* MasterManager::getGoldFinger(int32_t id) const { return findIn(MstGoldFingerDict, id); }
const MstLottery* MasterManager::getLottery(int32_t id) const { return findIn(MstLotteryDict, id); }
const MstMap* MasterManager::getMap(int32_t id) const { return findIn(MstMapDict, id); }
const MstMonsterRecord* MasterManager::getMonsterRecord(int32_t id) const {
  return findIn(MstMonsterRecordDict, id);
}
const MstOnlineReward* MasterManager::getOnlineReward(int32_t id) const {
  return findIn(MstOnlineRewardDict, id);
}
const MstRoleForm* MasterManager::getRoleForm(int32_t id) const { return findIn(MstRoleFormDict, id); }
const MstRoleStar* MasterManager::getRoleStar(int32_t id) const { return findIn(MstRoleStarDict, id); }
const MstRoleTalent* MasterManager::getRoleTalent(int32_t id) const { return findIn(MstRoleTalentDict, id); }
const MstShop* MasterManager::getShop(int32_t id) const { return findIn(MstShopDict, id); }
const MstPropertyShop* MasterManager::getPropertyShop(int32_t id) const {
  return findIn(MstPropertyShopDict, id);
}
const MstSign* MasterManager::getSign(int32_t id) const { return findIn(MstSignDict, id); }
const MstSkill* MasterManager::getSkill(int32_t id) const { return findIn(MstSkillDict, id); }
const MstSkillUpgrade* MasterManager::getSkillUpgrade(int32_t id) const {
  return findIn(MstSkillUpgradeDict, id);
}
const MstSkillStar* MasterManager::getSkillStar(int32_t id) const { return findIn(MstSkillStarDict, id); }
const MstSwordStar* MasterManager::getSwordStar(int32_t id) const { return findIn(MstSwordStarDict, id); }
const MstSwordAdvance* MasterManager::getSwordAdvance(int32_t id) const {
  return findIn(MstSwordAdvanceDict, id);
}
const MstTalent* MasterManager::getTalent(int32_t id) const { return findIn(MstTalentDict, id); }
const MstTask* MasterManager::getTask(int32_t id) const { return findIn(MstTaskDict, id); }
const MstTower* MasterManager::getTower(int32_t id) const { return findIn(MstTowerDict, id); }
const MstEquipDrop* MasterManager::getEquipDrop(int32_t id) const { return findIn(MstEquipDropDict, id); }
const MstEquipFirstName* MasterManager::getEquipFirstName(int32_t id) const {
  return findIn(MstEquipFirstNameDict, id);
}
const MstEquipModel* MasterManager::getEquipModel(int32_t id) const { return findIn(MstEquipModelDict, id); }
const MstEquipWord* MasterManager::getEquipWord(int32_t id) const { return findIn(MstEquipWordDict, id); }
// Takes the row's id; getEquipUpgrade() below takes an equipment level and searches the level
// ranges instead.
const MstEquipUpgrade* MasterManager::getEquipUpgradeById(int32_t id) const {
  return findIn(MstEquipUpgradeDict, id);
}
const MstLevelName* MasterManager::getLevelName(int32_t id) const { return findIn(MstLevelNameDict, id); }
const MstEquipLevel* MasterManager::getEquipLevel(int32_t id) const { return findIn(MstEquipLevelDict, id); }
const MstRoleProperty* MasterManager::getRoleProperty(int32_t id) const {
  return findIn(MstRolePropertyDict, id);
}
const MstLotteryLevel* MasterManager::getLotteryLevel(int32_t id) const {
  return findIn(MstLotteryLevelDict, id);
}
const MstChipUpgrade* MasterManager::getChipUpgrade(int32_t id) const {
  return findIn(MstChipUpgradeDict, id);
}
const MstAncientWeapon* MasterManager::getAncientWeapon(int32_t id) const {
  return findIn(MstAncientWeaponDict, id);
}
const MstAncientCloth* MasterManager::getAncientCloth(int32_t id) const {
  return findIn(MstAncientClothDict, id);
}
const MstSpiritTalent* MasterManager::getSpiritTalent(int32_t id) const {
  return findIn(MstSpiritTalentDict, id);
}
const MstSpiritTalentPoint* MasterManager::getSpiritTalentPoint(int32_t id) const {
  return findIn(MstSpiritTalentPointDict, id);
}
const MstBullet* MasterManager::getBullet(int32_t id) const { return findIn(MstBulletDict, id); }
const MstTimeSystem* MasterManager::getTimeSystem(int32_t id) const { return findIn(MstTimeSystemDict, id); }
const MstAdvertiseProperty* MasterManager::getAdvertiseProperty(int32_t id) const {
  return findIn(MstAdvertisePropertyDict, id);
}
const MstSword* MasterManager::getSword(int32_t id) const { return findIn(MstSwordDict, id); }

// ---- other lookups ----

const UIConfig* MasterManager::GetUIConfig(const std::string& name) const {
  // Written out because findIn() takes only number keys.
  const auto* p = uiConfigDict.find(name);
  return p ? p->get() : nullptr;
}

// An unknown item answers 1 rather than an error, so a caller cannot tell it from a real item of
// bag type 1.
int32_t MasterManager::getItemBagType(int32_t id) const {
  const MstItem* item = getItem(id);
  return item ? item->bag_type : 1;
}

int32_t MasterManager::getItemQuality(int32_t id) const {
  const MstItem* item = getItem(id);
  // The fallback 1 leads qualityPath() to the first image, so an unknown item still gets a
  // background.
  return item ? item->quality : 1;
}

// Returns a copy, which stays valid after a reload; an unknown item gives an empty text.
std::string MasterManager::getItemName(int32_t id) const {
  const MstItem* item = getItem(id);
  return item ? item->name : std::string();
}

std::string MasterManager::getItemPath(int32_t id) const {
  const MstItem* item = getItem(id);
  return item ? item->path : std::string();
}

// The colour follows the item's quality. An unknown item gives a plain empty text, without any
// colour put round it.
std::string MasterManager::getItemNameWithColor(int32_t id) const {
  const MstItem* item = getItem(id);
  if (!item) return std::string();
  return CommonUtil::GetColorString(item->name, CommonUtil::getColorByQuality(item->quality));
}

// The parameters are read from the row with id 1 alone; other rows of that table are not reached
// here. The answer is null if that row is absent.
const MstParam* MasterManager::getParam() const { return findIn(MstParamDict, 1); }

const MasterManager::Dict<MstLottery>* MasterManager::getLotteryArrayByGroup(int32_t group,
                                                                             int32_t libType) const {
  // A missing group ends the search with null, just as a missing lib_type inside a known group
  // does, so callers need one test.
  const Dict2<MstLottery>* byLib = MstLotteryDictByGroup.find(group);
  return byLib ? byLib->find(libType) : nullptr;
}

// Searches by the pair of monster and level, whereas getMonsterRecord() takes the row's own id.
const MstMonsterRecord* MasterManager::getMonsterRecordByIdAndLevel(int32_t monsterId, int32_t level) const {
  const Dict<MstMonsterRecord>* byLevel = MstMonsterRecordDictByType.find(monsterId);
  return byLevel ? findIn(*byLevel, level) : nullptr;
}

const MasterManager::Dict<MstMonsterRecord>* MasterManager::getMonsterRecordArray(int32_t monsterId) const {
  return MstMonsterRecordDictByType.find(monsterId);
}

// Goes down group, floor and pos in turn and stops with null at the first one that is missing.
const MstTalent* MasterManager::getTalentByGroup(int32_t group, int32_t floor, int32_t pos) const {
  const Dict2<MstTalent>* byFloor = MstTalentDictByGroup.find(group);
  if (!byFloor) return nullptr;
  const Dict<MstTalent>* byPos = byFloor->find(floor);
  return byPos ? findIn(*byPos, pos) : nullptr;
}

const MasterManager::Dict<MstTask>* MasterManager::getTaskArrayByFinishType(int32_t finishType) const {
  return MstTaskDictByType.find(finishType);
}

// Walks all tasks on each call, as no index exists for task_type. No match gives an empty list,
// and the pointers in it are borrowed from the registry.
std::vector<const MstTask*> MasterManager::getTaskArrayByTaskType(int32_t taskType) const {
  std::vector<const MstTask*> out;
  for (const auto& [id, rec] : MstTaskDict)
    if (rec->task_type == taskType) out.push_back(rec.get());
  return out;
}

// The argument is compared with shop_id, which several rows can share, and not with the row's id.
std::vector<const MstShop*> MasterManager::getShopArrayByType(int32_t shopId) const {
  std::vector<const MstShop*> out;
  for (const auto& [id, rec] : MstShopDict)
    if (rec->shop_id == shopId) out.push_back(rec.get());
  return out;
}

// The same search over the property shop, whose rows live in a table of their own.
std::vector<const MstPropertyShop*> MasterManager::getPropertyShopArrayByType(int32_t shopId) const {
  std::vector<const MstPropertyShop*> out;
  for (const auto& [id, rec] : MstPropertyShopDict)
    if (rec->shop_id == shopId) out.push_back(rec.get());
  return out;
}

const MstEquipBase* MasterManager::getEquipBase(int32_t level, int32_t quality) const {
  const Dict<MstEquipBase>* byQuality = MstEquipBaseDictByLevel.find(level);
  return byQuality ? findIn(*byQuality, quality) : nullptr;
}

const MstEquipProperty* MasterManager::getEquipProperty(int32_t wordId, int32_t level) const {
  const Dict<MstEquipProperty>* byLevel = MstEquipPropertyDictByLevel.find(wordId);
  return byLevel ? findIn(*byLevel, level) : nullptr;
}

// Finds the first row whose range holds the level, with both ends included: a row from 1 to 10
// takes level 10, and level 11 needs another row. Where ranges overlap the earlier row in the
// dictionary wins, and a level outside them all gives null.
const MstEquipUpgrade* MasterManager::getEquipUpgrade(int32_t level) const {
  for (const auto& [id, rec] : MstEquipUpgradeDict)
    if (rec->min_level <= level && level <= rec->max_level) return rec.get();
  return nullptr;
}

// Collects the models of the type, then draws one of them. The answer is the model's id, not its
// place in the list, and 0 stands for no model.
int32_t MasterManager::getRandomEquipModel(int32_t type) const {
  std::vector<const MstEquipModel*> models;
  for (const auto& [id, rec] : MstEquipModelDict)
    if (rec->equip_type == type) models.push_back(rec.get());
  // A type without a model cannot be generated; answer 0 instead of indexing
  // an empty list.
  if (models.empty()) return 0;
  int index = CommonUtil::RandomListIndex(static_cast<int>(models.size()));
  // An index outside the list falls back to the first model, which exists because the empty list
  // has already returned.
  if (index < 0 || static_cast<size_t>(index) >= models.size()) index = 0;
  return models[static_cast<size_t>(index)]->id;
}

const MasterManager::Dict<MstCollect>* MasterManager::getCollectArray(int32_t type) const {
  return MstCollectDictByType.find(type);
}

// Collect rows have no id lookup; type and level together name one.
const MstCollect* MasterManager::getCollect(int32_t type, int32_t level) const {
  const Dict<MstCollect>* byLevel = MstCollectDictByType.find(type);
  return byLevel ? findIn(*byLevel, level) : nullptr;
}

// A listed sword may answer 0, so callers have to test for -1 and not for zero.
int32_t MasterManager::getSwordUnlockLevel(int32_t swordId) const {
  const int32_t* v = MstSwordUnlockDict.find(swordId);
  return v ? *v : -1;
}

// Types 2 and 5 share word 1003, types 3 and 4 share 1002, and any other number, such as 1, 6 or
// an unknown one, gets 1001.
int32_t MasterManager::getBaseWordIdByType(int32_t type) {
  switch (type) {
    case 2:
      return 1003;
    case 3:
      return 1002;
    case 4:
      return 1002;
    case 5:
      return 1003;
    default:
      return 1001;
  }
}

// Items have their own set of images, while artifacts and talents below share the frame set; a
// change to that set shows in both.
std::string MasterManager::getItemQualityPath(int32_t quality) {
  return qualityPath(kItemQualityPath, quality);
}
std::string MasterManager::getArtifactQualityPath(int32_t quality) {
  return qualityPath(kFrameQualityPath, quality);
}
std::string MasterManager::getTalentQualityPath(int32_t quality) {
  return qualityPath(kFrameQualityPath, quality);
}
