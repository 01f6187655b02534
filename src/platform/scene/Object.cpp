#include "platform/scene/Object.h"

namespace tw {

namespace {
uint64_t s_nextId = 1;
}

Object::Object() : enable_shared_from_this(), id_(s_nextId++) {}
// A copy is an object of its own: a new id, and (as the base's copy does) no owner yet.
Object::Object(const Object& other) : enable_shared_from_this(other), id_(s_nextId++) {}

}  // namespace tw
