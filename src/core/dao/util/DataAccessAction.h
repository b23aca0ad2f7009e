#pragma once

namespace brelvo {

// The kind of access a connector task performs; never stored.
enum class DataAccessAction : int { LOAD, CREATE, UPDATE, DELETE, LIST, LOAD_CALENDAR_SOURCE };

} // namespace brelvo
