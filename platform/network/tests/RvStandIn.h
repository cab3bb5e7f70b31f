#pragma once
// Starts the web service's stand-in (tools/testsupport/rv_standin.py) for
// one test: it listens on 127.0.0.1 at the port it prints, and ends when
// its standard input closes, that is when this object goes.
#include "platform/runtime/PfRunLoop.h"

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class RvStandIn
{
public:
    explicit RvStandIn(const std::vector<std::string>& options = {})
    {
        // Closed on exec: a helper another part of the test starts while
        // this one runs (the picture comparer) must not hold the stand-in's
        // standard input open, or the stand-in never sees its end.
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0)
        {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            std::vector<std::string> args = {ZV_PYTHON, ZV_SOURCE_DIR "/tools/testsupport/rv_standin.py"};
            args.insert(args.end(), options.begin(), options.end());
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(&a[0]);
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        m_stdin = in[1];
        FILE* f = fdopen(out[0], "r");
        char line[64] = {0};
        if (f && fgets(line, sizeof line, f))
            m_port = std::atoi(line);
        if (f)
            fclose(f);
    }
    ~RvStandIn()
    {
        if (m_stdin >= 0)
            close(m_stdin);
        if (m_pid > 0)
        {
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
    }
    int port() const { return m_port; }
    std::string base(const std::string& scheme = "http", const std::string& host = "127.0.0.1") const
    {
        return scheme + "://" + host + ":" + std::to_string(m_port);
    }

    // Turns the main loop (on the system clock) until done says so, for at
    // most the seconds given; false when it did not.
    static bool runUntil(const std::function<bool()>& done, double seconds = 60)
    {
        for (int i = 0; i < int(seconds * 100) && !done(); ++i)
            pf::RunLoop::main().runOnce(0.01);
        return done();
    }

private:
    pid_t m_pid = -1;
    int m_stdin = -1;
    int m_port = 0;
};
