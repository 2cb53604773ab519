/*
 * Converts between colour values and their stored identifiers by a linear scan, in either
 * direction, of one fixed table of 43 pairs; anything not in the table gives nullopt.
 */
#include "toolkit/classes/ColorIdents.h"

#include <array>
#include <utility>

namespace toolkit {
namespace {

// Order matters when writing: ColorToIdent returns the first pair whose value matches, so if two
// names shared a value, the earlier name would be written.
constexpr std::array<std::pair<TColor, const char*>, 43> ColorNames = {{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
}};

} // namespace

std::optional<std::string> ColorToIdent(TColor color) {
    for (const auto& [value, name] : ColorNames)
        if (value == color) return name;
    return std::nullopt;
}

// The comparison is exact and case-sensitive, so clbtnface does not match clBtnFace.
std::optional<TColor> IdentToColor(const std::string& ident) {
    for (const auto& [value, name] : ColorNames)
        if (ident == name) return value;
    return std::nullopt;
}

} // namespace toolkit
