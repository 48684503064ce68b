// The free-water component of a component list.
#include "internal.h"

namespace propsys {

Status System::choose_water(std::string_view name) {
  const int i = index(name);
  if (i < 0) return Status::unknown_component;
  impl_->water = i;
  return Status::ok;
}

}  // namespace propsys
