#pragma once
// Task progress: state 0 running, 1 done, 2 reward claimed.
#include "engine/core/big_int.hpp"

class DBTask;

class PlyTask {
 public:
  int id = 0;
  int type = 0;
  eng::BigInt progress;
  int state = 0;

  static PlyTask Create(int id, int type, const eng::BigInt& progress, int state) {
    PlyTask record;
    record.id = id;
    record.type = type;
    record.progress = progress;
    record.state = state;
    return record;
  }

  // Save form; the conversions live with the save records.
  DBTask saveToDB() const;
  void LoadFromDB(const DBTask& obj);
};
