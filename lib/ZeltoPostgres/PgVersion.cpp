// The package's first unit; the connection classes join it.
