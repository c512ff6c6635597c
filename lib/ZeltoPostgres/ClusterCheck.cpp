// Placeholder translation unit removed once the connection classes exist.
