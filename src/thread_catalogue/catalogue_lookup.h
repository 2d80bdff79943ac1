// The size lookups behind the catalogue's size list Combo1: a chosen entry is answered by the
// click (G, R and PT pipe threads) or by its continuation tick (NPT, UNC and UNF); each gives
// the text for the description box, or nothing for a text that is no key of its tables.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "thread_catalogue/catalogue_data.h"

namespace lh::thread_catalogue {

// The data of a G, R or PT size, looked up in that order by exact key.
std::optional<std::string> pipeThreadText(std::string_view key);

// The data of an NPT, UNC or UNF size, looked up in that order by exact key.
std::optional<std::string> continuationText(std::string_view key);

// The family whose hotspot has this name, or nullptr.
const Family* familyByHotspot(std::string_view hotspot);

}  // namespace lh::thread_catalogue
