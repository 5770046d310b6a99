#pragma once

namespace lx::ui {

/// Hands the heap memory freed so far back to the system. The C library keeps freed memory
/// for the program's later use, so after a large window closes (a preview of thousands of
/// pages, a listing of years of rows) the program would go on holding its peak size.
void releaseFreedMemory();

} // namespace lx::ui
