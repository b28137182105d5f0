// Memory for the result list's big buffers (the text arena, the entry
// records, the duplicate table, the sort scratch), whose first touches
// cost as much as the run itself when each one faults in a 4 KiB page.
#pragma once

#include <cstddef>

namespace kalvo {

// At least `bytes` of uninitialised memory for buffers of several
// megabytes, freed with std::free; nullptr when there is none. Linux backs
// it with 2 MiB pages where it can (one fault per 2 MiB). Windows gives
// large pages only to accounts holding a privilege ordinary users lack, so
// there the pages are faulted in up front by a few threads at once.
void* allocate_big_buffer(std::size_t bytes);

}  // namespace kalvo
