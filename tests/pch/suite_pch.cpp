// The precompiled header is built with this empty file; the suites reuse it.
