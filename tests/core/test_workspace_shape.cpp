// The shape check after each frame tells every in-place change of names,
// patterns and options, and a change of the number of groups.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/editing/workspace_history.hpp"

namespace kalvo {
namespace {

TEST(WorkspaceShape, EveryChangeOfNamesPatternsOrOptionsIsTold) {
    const Workspace base{{{"a", "x"}, {"b", "y"}}, {{0, 1}, {1}}, {}};
    const std::vector<std::function<void(Workspace&)>> changes = {
        [](Workspace& w) { w.groups[1].name = "c"; },
        [](Workspace& w) { w.groups.push_back({"b", ""}); },
        [](Workspace& w) { w.groups.pop_back(); },
        [](Workspace& w) { w.patterns.edit()[1].set(0, 0); },
        [](Workspace& w) { w.patterns.edit()[0].push_back(0); },
        [](Workspace& w) { w.patterns.pop_back(); },
        [](Workspace& w) { w.options.separator = "-"; },
        [](Workspace& w) { w.options.max_chars = 3; },
    };
    const WorkspaceShape shape = shape_of(base);
    EXPECT_TRUE(has_shape(base, shape));
    Workspace texts_changed = base;
    texts_changed.groups[0].text = "other";  // texts are not part of the shape
    EXPECT_TRUE(has_shape(texts_changed, shape));
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Workspace changed = base;
        changes[i](changed);
        EXPECT_FALSE(has_shape(changed, shape)) << "change " << i;
        EXPECT_EQ(has_shape(changed, shape), shape_of(changed) == shape) << "change " << i;
    }
}

}  // namespace
}  // namespace kalvo
