#pragma once
#include <string>

namespace toolkit {

class TComponent;
struct TDescriptionObject;

// Writes `root` and the components nested in it. Without an ancestor a value equal to its
// property's default is left out; with an ancestor (an object of the same description, such as
// a freshly read copy) a value equal to the ancestor's is left out, and DefineProperties sees the
// matching ancestor object through TFiler::Ancestor.
TDescriptionObject WriteDescription(const TComponent& root, const TComponent* ancestor = nullptr);
std::string WriteDescriptionText(const TComponent& root, const TComponent* ancestor = nullptr);

} // namespace toolkit
