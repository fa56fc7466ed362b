// libFuzzer target over the save decoder: the stored value's envelope, the
// JSON content and the packed texts. Any input must give a record or a
// refusal, never a crash; a record that reads must write and read back to
// the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/player/crypto.hpp"
#include "game/player/db_json.hpp"
#include "game/player/db_packed.hpp"
#include "glimmer_settings.hpp"

namespace {

void unpackTexts(const DBPlayer& d) {
  auto attempt = [](auto&& step) {
    try {
      step();
    } catch (const SaveFormatError&) {
    }
  };
  for (const auto* list : {&d.item_array, &d.hook_item_array})
    if (*list)
      for (const DBItem& item : **list)
        if (item.s) attempt([&] { db_packed::unpackItem(*item.s); });
  for (const auto* list : {&d.equip_array, &d.wear_equip_array})
    if (*list)
      for (const DBEquip& equip : **list) {
        if (equip.s) attempt([&] { db_packed::unpackEquip(*equip.s); });
        if (equip.a) attempt([&] { db_packed::unpackAdvanceWords(*equip.a); });
      }
  if (d.task_array)
    for (const DBTask& task : *d.task_array)
      if (task.progress) attempt([&] { db_packed::parseBig(*task.progress, "progress"); });
  for (const auto* text : {&d.coin, &d.diamond, &d.exp, &d.battle_point})
    if (*text) attempt([&] { db_packed::parseBig(**text, "big"); });
}

void decodeContent(std::string_view content) {
  auto record = DBPlayerJson::read(content);
  if (!record) return;
  unpackTexts(*record);
  const std::string written = DBPlayerJson::write(*record);
  auto again = DBPlayerJson::read(written);
  if (!again || DBPlayerJson::write(*again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // As a stored value: Base64 of the cipher text.
  if (auto content = Crypto::aesDecode(input, glimmer_settings::kSaveKey, glimmer_settings::kSaveIv))
    decodeContent(*content);
  // As the plain content, which is where the reader's rules live.
  decodeContent(input);
  return 0;
}
