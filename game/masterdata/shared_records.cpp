/*
 * Builds plain reward entries; copyEntry goes through the three-argument constructor, which is
 * what leaves rate and groupArray at their defaults.
 */
#include "game/masterdata/shared_records.hpp"

DropConfigElement::DropConfigElement(int32_t type, int32_t model_id, eng::BigInt count)
    : type(type), model_id(model_id), count(std::move(count)) {}

DropConfigElement::DropConfigElement(int32_t type, int32_t model_id, eng::BigInt count, int32_t rate)
    : type(type), model_id(model_id), count(std::move(count)), rate(rate) {}

DropConfigElement DropConfigElement::copyEntry(const DropConfigElement& config) {
  return DropConfigElement(config.type, config.model_id, config.count);
}
