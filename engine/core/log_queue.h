#pragma once
// Named pending queues. A queue is a table of records (one row per record, its values in the
// columns), created on the first record and widened to the longest. The only queue in use is
// "log", the pending log queue: what an event shows and plays is staged there while it runs and
// becomes one backlog entry when the event is left (or is dropped when the event is replayed).
#include <array>
#include <span>
#include <string_view>

#include "platform/containers.h"
#include "platform/value.h"

// Appends one record to the named queue.
void sys_queue_enqueue_v(std::string_view name, std::span<const plat::Value> values);
template <class... A>
void sys_queue_enqueue(std::string_view name, A&&... values) {
    const std::array<plat::Value, sizeof...(A)> v{plat::Value(std::forward<A>(values))...};
    sys_queue_enqueue_v(name, v);
}
// Commits the queue to the backlog record by record, then deletes it.
void sys_queue_submit(std::string_view name);
// Deletes the queue without committing it.
void sys_queue_destroy(std::string_view name);
// 1 when the queue does not exist or holds no records.
int sys_queue_empty(std::string_view name);
// The queue's table, or -1.
plat::Handle sys_queue_table(std::string_view name);
