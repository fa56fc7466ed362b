#pragma once
// An owned artifact and its level; a record at level 0 still counts.

class DBArtifact;

class PlyArtifact {
 public:
  int id = 0;
  int level = 0;

  static PlyArtifact Create(int id, int level) {
    PlyArtifact record;
    record.id = id;
    record.level = level;
    return record;
  }

  // Save form; the conversions live with the save records.
  DBArtifact saveToDB() const;
  void LoadFromDB(const DBArtifact& obj);
};
