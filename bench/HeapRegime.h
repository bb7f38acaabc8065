#pragma once

// glibc hands freed memory back to the kernel once the free top of the heap passes a
// threshold that it tunes as it goes. A benchmark that builds and frees a large list on every
// iteration can then pay for faulting every page back in, or not, depending on the heap's
// layout. These pin the behaviour down so that a timing means one thing.
namespace pagebell::heap {

// Keep freed memory in the process from now on: later iterations reuse pages already faulted
// in. This turns off the allocator's own tuning for the rest of the run.
void KeepFreedMemory();

// Give every free page back to the kernel now: the next allocations start from untouched
// memory (a program that has just started).
void ReturnFreedMemory();

} // namespace pagebell::heap
