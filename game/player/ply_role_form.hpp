#pragma once
// An unlocked role form.

class DBRoleForm;

class PlyRoleForm {
 public:
  int id = 0;
  int level = 0;

  static PlyRoleForm Create(int id) {
    PlyRoleForm record;
    record.id = id;
    return record;
  }

  // Save form; the conversions live with the save records.
  DBRoleForm saveToDB() const;
  void LoadFromDB(const DBRoleForm& obj);
};
