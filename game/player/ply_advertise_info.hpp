#pragma once
// Counters of rewarded actions; one per player.

class DBAdvertiseInfo;

class PlyAdvertiseInfo {
 public:
  int watch_count = 0;
  int cd_time = 0;
  int total_watch_count = 0;
  int energy_buff_end_time = 0;
  int energy_buff_watch_flag = 0;

  static PlyAdvertiseInfo Create() {
    PlyAdvertiseInfo record;
    return record;
  }

  // Save form; the conversions live with the save records.
  DBAdvertiseInfo saveToDB() const;
  void LoadFromDB(const DBAdvertiseInfo& obj);
};
