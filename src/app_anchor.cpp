// Keeps the app library non-empty while the console and bot are added.
