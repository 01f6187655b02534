#include "platform/scene/Object.h"

namespace tw {

namespace {
uint64_t s_nextId = 1;
}

Object::Object() : enable_shared_from_this(), id_(s_nextId++) {}
Object::Object(const Object&) : enable_shared_from_this(), id_(s_nextId++) {}

}  // namespace tw
