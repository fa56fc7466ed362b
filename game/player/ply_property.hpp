#pragma once
// One derived battle property; never saved.
#include "engine/core/big_int.hpp"

class PlyProperty {
 public:
  int id = 0;
  eng::BigInt value;

  static PlyProperty Create(int id, const eng::BigInt& value) {
    PlyProperty record;
    record.id = id;
    record.value = value;
    return record;
  }
};
