#pragma once
// A challenge and its wins today.

class DBChallenge;

class PlyChallenge {
 public:
  int id = 0;
  int count = 0;

  static PlyChallenge Create(int id) {
    PlyChallenge record;
    record.id = id;
    return record;
  }

  // Save form; the conversions live with the save records.
  DBChallenge saveToDB() const;
  void LoadFromDB(const DBChallenge& obj);
};
