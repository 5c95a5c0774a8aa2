// The steps of the saves (a data file, the alert archive), each on its own:
// a step that fails with an exception (std::bad_alloc included) is logged
// and the caller goes on, so a save never ends the service or the thread
// that asked for it.
#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>

class CSaveSteps {
public:
    // Runs the step strName (what it saves, for the log). A failure is
    // logged once until that step succeeds again, so a lasting one does not
    // fill the log at every save. Returns false when it failed.
    bool Run(const std::string& strName, const std::function<void()>& fnStep);

private:
    std::mutex m_cs;
    std::set<std::string> m_setFailing; // steps whose failure is logged
};
