#pragma once
#include <optional>
#include <string>

#include "toolkit/canvas/Color.h"

namespace toolkit {

// The names colours are stored under (clBtnFace, clBlack, ...).
std::optional<std::string> ColorToIdent(TColor color);
std::optional<TColor> IdentToColor(const std::string& ident);

} // namespace toolkit
