#pragma once
// A second start on a data folder that a running copy holds calls that copy's window to the front.
//
// On Linux the holder listens on a socket named by its process id, on a thread of its own that sleeps until a
// call comes; only processes of the same user are answered. On Windows the caller finds the holder's window
// itself and brings it forward (a program just started may take the foreground, one in the background may not).
#include <functional>
#include <memory>

#include "core/os_files.h"

namespace tavorin {

class FrontCalls {
public:
    // Starts taking calls for this process, before its window opens: a call made meanwhile waits.
    static std::unique_ptr<FrontCalls> listen();
    virtual ~FrontCalls() = default;  // stops taking calls; an answer under way is awaited

    // From now on each call runs `answer` on the listener's thread (calls made before it included).
    virtual void answer_with(std::function<void()> answer) = 0;
};

// Asks the process `holder` to bring its window to the front; false when it could not be asked.
bool call_to_front(os::ProcessId holder);

}  // namespace tavorin
