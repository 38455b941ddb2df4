// The real platform lives beside this file.
