// Out-of-line destructor, so the component vtable lives in one object file.
#include "framework/CompBase.h"

namespace pw {

CompBase::~CompBase() = default;

} // namespace pw
