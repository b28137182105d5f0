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
    EXPECT_TRUE(shape_of(texts_changed, shape).names.shares(shape.names));
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Workspace changed = base;
        changes[i](changed);
        EXPECT_FALSE(has_shape(changed, shape)) << "change " << i;
        EXPECT_EQ(has_shape(changed, shape), shape_of(changed) == shape) << "change " << i;
        // Built like the old shape, the same shape as one made afresh.
        const WorkspaceShape alike = shape_of(changed, shape);
        EXPECT_EQ(alike, shape_of(changed)) << "change " << i;
        EXPECT_TRUE(has_shape(changed, alike)) << "change " << i;
        EXPECT_EQ(alike.names.shares(shape.names), changed.groups == base.groups) << "change " << i;
    }
}

// A step keeps its names before and after; what the two share it holds
// once, and that is what it counts.
TEST(WorkspaceShape, AStepCountsTheNamesItKeepsAliveOnce) {
    Workspace base;
    for (int i = 0; i < 100'000; ++i) base.groups.push_back({"그룹 " + std::to_string(i + 1), "k"});
    base.patterns = {{0, 1}};
    struct Case {
        const char* what;
        std::function<void(Workspace&)> change;
        bool all_names_new;
    };
    const std::vector<Case> cases = {
        {"one name changed", [](Workspace& w) { w.groups[70'000].name = "지역"; }, false},
        {"an option changed", [](Workspace& w) { w.options.sort_enabled = true; }, false},
        {"every name changed", [](Workspace& w) { for (GroupData& g : w.groups) g.name += "!"; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workspace changed = base;
        c.change(changed);
        HistoryStep step;
        step.has_shape = true;
        step.before = shape_of(base);
        step.after = shape_of(changed, step.before);
        const std::size_t before = step.before.names.heap_bytes();
        EXPECT_GT(before, std::size_t{1} << 20);
        EXPECT_GE(step.bytes(), before + (c.all_names_new ? step.after.names.heap_bytes() : 0));
        if (!c.all_names_new) EXPECT_LT(step.bytes(), before + (std::size_t{64} << 10));
    }
}

}  // namespace
}  // namespace kalvo
