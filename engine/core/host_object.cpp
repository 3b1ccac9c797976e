/*
 * Answers host variables by name through comparisons generated from one list; unlisted names give
 * false or a default value.
 */
#include "engine/core/host_object.h"

bool HostObject::has_member(std::string_view name) const {
    TAVELO_HOST_VARIABLES(TAVELO_HOST_HAS)
    return false;
}

plat::Value HostObject::get_member(std::string_view name) const {
    TAVELO_HOST_VARIABLES(TAVELO_HOST_GET)
    return {};
}

HostObject* sys_host() { return dynamic_cast<HostObject*>(plat::self()); }
