#pragma once

namespace brelvo {

// How grave a failure is; declared beside the Hub error types, carried by none of them.
enum class ExceptionSeverity : int { LOG, SHOW_WARNING, STOP_CURRENT_ITERATION, STOP_ENTIRE_TASK, EXIT_APPLICATION };

} // namespace brelvo
