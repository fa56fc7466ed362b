#pragma once
// A role-talent slot, its talent and a drawn candidate (0 = none).

class DBRoleTalent;

class PlyRoleTalent {
 public:
  int id = 0;
  int talent_id = 0;
  int new_talent_id = 0;

  static PlyRoleTalent Create(int id, int talent_id) {
    PlyRoleTalent record;
    record.id = id;
    record.talent_id = talent_id;
    return record;
  }

  // Save form; the conversions live with the save records.
  DBRoleTalent saveToDB() const;
  void LoadFromDB(const DBRoleTalent& obj);
};
