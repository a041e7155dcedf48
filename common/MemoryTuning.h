#pragma once

namespace tandemo {

// Makes every large block (from 1 MiB) a mapping of its own, given back to
// the system when it is freed. The allocator would otherwise raise its
// mapping threshold at the first large free (the rows of a listing that the
// next listing replaces) and serve the next listing's growing row blocks from
// the heap, where they stay once freed: a second listing of a million rows
// would then peak some 30 MiB higher than the first. Call once at start-up.
void KeepLargeBlocksMapped();

}  // namespace tandemo
