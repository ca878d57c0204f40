// What a shell command prints, for tests that check our files with independent tools (dbfread,
// Python's codecs, LibreOffice).
#pragma once

#include <cstdio>
#include <string>

namespace lirma::test {

// Standard output of `cmd`; `status` receives pclose's status (-1 when it could not start).
inline std::string CommandOutput(const std::string& cmd, int* status = nullptr)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        if (status)
            *status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    const int st = pclose(p);
    if (status)
        *status = st;
    return out;
}

// The same, "" unless the command succeeded.
inline std::string SuccessfulOutput(const std::string& cmd)
{
    int status = 0;
    std::string out = CommandOutput(cmd, &status);
    return status == 0 ? out : std::string();
}

} // namespace lirma::test
