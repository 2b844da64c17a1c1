// Shared helpers of the garment-engine tests: a workspace on a small template, strokes
// built from their kind and drag, and the source table of the garment programs.
#pragma once

#include "base/string_table.h"
#include "editor/drawing_tools.h"
#include "garment/render.h"
#include "garment/template_shape.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace editortest {

// A square from pixel 16 to 672 whose left and right sides are seams.
inline const char* const kSquare = "2,2,0 84,2,0 84,84,1 2,84,0 2,2,1\n2,60,2,84\n";

// A workspace whose template plane is built from the template text, planes rendered.
inline std::unique_ptr<garment::Workspace> makeWorkspace(const char* templateText = kSquare)
{
    auto w = std::make_unique<garment::Workspace>();
    EXPECT_EQ(garment::parseTemplate(templateText, w->shape), garment::TemplateError::None);
    EXPECT_EQ(garment::buildTemplatePlane(w->shape, w->planes.shape.data()), garment::TemplateError::None);
    garment::renderPlanes(*w, 0);
    return w;
}

inline garment::Stroke stroke(int kind, raster::Point a, raster::Point b, int group = 0)
{
    garment::Stroke s;
    s.kind = std::int16_t(kind);
    s.group = std::int16_t(group);
    s.start = a;
    s.end = b;
    return s;
}

// The decoration, pattern and shape programs as the data sources write them, read once.
inline const base::StringTable& garmentPrograms()
{
    static const base::StringTable table = [] {
        base::StringTable t;
        base::loadStringTable(t, std::filesystem::path(QX_SOURCE_DIR) / "data/strings/garment_programs.txt");
        return t;
    }();
    return table;
}

} // namespace editortest
