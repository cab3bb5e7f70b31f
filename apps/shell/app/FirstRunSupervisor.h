#pragma once
#include <string>

// The first launch of a new installation: the documents folder is made and
// given the sample documents of the application's bundle (folder "doc").
// "PerformFirstRunOps" (registered as YES on first use) says whether that
// is still to be done.
class FirstRunSupervisor
{
public:
    static constexpr const char16_t* kPerformFirstRunOpsKey = u"PerformFirstRunOps";
    static FirstRunSupervisor& sharedSupervisor();
    bool needToDoFirstRun();
    void performFirstRunTasks();
    // Copies every file of the bundle's "doc" folder that the documents
    // folder lacks by name; errors are ignored.
    void setupDocumentsFolder();
    void firstRunTasksComplete();
    // The application's bundle the samples come from (empty: none).
    void setSampleFolder(const std::string& folder) { m_sampleFolder = folder; }

private:
    void registerDefault();
    std::string m_sampleFolder;
};
