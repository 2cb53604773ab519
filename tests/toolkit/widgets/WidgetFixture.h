#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "../base/ToolkitFixture.h"
#include "toolkit/widgets/WidgetClasses.h"

namespace toolkit::testing {

// The toolkit's headless fixture with the widget classes registered.
class WidgetTest : public ToolkitTest {
protected:
    WidgetTest() { RegisterWidgetClasses(); }

    static std::string ReadSourceFile(const std::string& relative) {
        std::ifstream in(std::string(KUV_SOURCE_DIR) + "/" + relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The colour a TColor resolves to, as 0xRRGGBB like PixelAt.
    static unsigned Rgb(TColor color) {
        const TPixel p = ColorToPixel(color);
        return unsigned{p.Red} << 16 | unsigned{p.Green} << 8 | p.Blue;
    }
};

} // namespace toolkit::testing
