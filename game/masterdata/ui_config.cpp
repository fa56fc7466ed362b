/*
 * Fills a screen record from one JSON row, reading each text field by its key through
 * config_read::readText.
 */
#include "game/masterdata/ui_config.hpp"

#include "game/masterdata/config_reader.hpp"

UIConfig::UIConfig(const eng::JsonValue& row)
    : name(config_read::readText(row, "name")),
      layer(config_read::readText(row, "layer")),
      view(config_read::readText(row, "view")),
      prefab_path(config_read::readText(row, "prefab_path")) {}
