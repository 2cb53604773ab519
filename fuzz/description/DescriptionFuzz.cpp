// Stored window descriptions are untrusted: the parser and the reader must refuse any damage with
// an error, and whatever parses must format and parse back to the same tree.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "toolkit/base/Form.h"
#include "toolkit/base/ToolkitClasses.h"
#include "toolkit/classes/ClassRegistry.h"
#include "toolkit/classes/Description.h"
#include "toolkit/classes/DescriptionReader.h"
#include "toolkit/classes/DescriptionWriter.h"
#include "toolkit/classes/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace toolkit;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TDescriptionObject tree;
    try {
        tree = ParseDescription(text);
    } catch (const EDescriptionError&) {
        return 0;
    }
    if (!(ParseDescription(FormatDescription(tree)) == tree)) std::abort();

    RegisterToolkitClasses();
    TForm form(nullptr);
    tree.ClassName = "TForm";
    try {
        ReadDescription(form, tree);
        WriteDescriptionText(form);
    } catch (const Exception&) {
    }
    return 0;
}
