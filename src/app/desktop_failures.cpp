// Desktop failures as toasts.
#include "app/desktop_failures.hpp"

#include "core/text_template.hpp"
#include "ui/ui_text.hpp"

namespace kalvo {

// Taking the refusal also clears it, so each is shown once; of several between two calls, only the
// latest remains.
bool report_desktop_failures(DesktopGuard& guard, CombinatorApp& app) {
    auto refused = guard.take_refused_clipboard();
    if (!refused) return false;
    post_status(app, fill_template(ui::text::kCopyFailed, {*refused}), true);
    return true;
}

}  // namespace kalvo
