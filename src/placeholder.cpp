// Defines one writable global with external linkage, so its name must stay unique program-wide.
int placeholder_game_symbol = 0;
