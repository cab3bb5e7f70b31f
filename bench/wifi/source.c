/* Preloaded into a load generator (wrk) by bench/wifi/run: every IPv4
 * socket it connects is first bound to the address ZV_BENCH_SOURCE names
 * (one of the loopback's, 127.0.0.2 ...), so that two generators reach the
 * server from two addresses, as two machines of a network would. */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>

int connect(int fd, const struct sockaddr* address, socklen_t length)
{
    static int (*next)(int, const struct sockaddr*, socklen_t);
    if (!next)
        next = (int (*)(int, const struct sockaddr*, socklen_t))dlsym(RTLD_NEXT, "connect");
    const char* source = getenv("ZV_BENCH_SOURCE");
    if (source && address && address->sa_family == AF_INET)
    {
        struct sockaddr_in from;
        memset(&from, 0, sizeof from);
        from.sin_family = AF_INET;
        if (inet_pton(AF_INET, source, &from.sin_addr) == 1)
            bind(fd, (const struct sockaddr*)&from, sizeof from);
    }
    return next(fd, address, length);
}
