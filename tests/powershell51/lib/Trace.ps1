function Find-TraceFinding { }
